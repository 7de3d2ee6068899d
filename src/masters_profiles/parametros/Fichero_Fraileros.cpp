/*
 * Shows inner-shutter sets through one master description and two forms. The description, built
 * once, names the record form that the shared master code creates. That form lays out three
 * profile rows, loads the record's parameters into FDatos and fills both the rows and the
 * accessory grid from it. Opening a grid line hands the address of FDatos and the line to a modal
 * row form, which reads the accessory from there. FDatos must therefore be loaded before anything
 * is shown, and must outlive the row form.
 */
#include "masters_profiles/parametros/Fichero_Fraileros.h"

#include "catalogue/parametros/Datos_Frailero.h"
#include "controls/General_Controls.h"
#include "controls/dialogs/DlgBase.h"
#include "controls/grids/MyDrawGrid.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyComboBox.h"
#include "masters_common/Fichero.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Formas.h"
#include "masters_profiles/Fichero_Dialogo.h"
#include "masters_profiles/Maestro_SoloMostrar.h"
#include "masters_profiles/parametros/Fichero_Parametros_Edit.h"
#include "masters_profiles/parametros/Parametros_Reglas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace talvex {

namespace {
using MaestroFormas::Utf8;
}

// Supplies the parts of the parameter form that depend on the kind of set: the profile rows, the
// loading, the values and the accessory cells. All the overrides work on FDatos.
class TFichero_Fraileros_Edit_Form : public TFichero_Parametros_Edit_Form {
public:
    TFichero_Fraileros_Edit_Form(const TMaestro& Maestro, QWidget* parent)
        : TFichero_Parametros_Edit_Form(Maestro, parent)
    {
        QGridLayout* g = LayoutParametros();
        // Makes a titled box in the given row of the page and returns the grid inside it, ready
        // for FilaPerfil. The box gets the page as its parent, so Qt deletes it together with the
        // page.
        const auto grupo = [&](const char* nombre, const QString& titulo, int fila) {
            auto* caja = new QGroupBox(titulo, g->parentWidget());
            caja->setObjectName(QLatin1String(nombre));
            auto* l = new QGridLayout(caja);
            g->addWidget(caja, fila, 0);
            return l;
        };
        QGridLayout* hoja = grupo("PanelHoja", QStringLiteral("Perfil que forma la hoja del frailero"), 0);
        // FilaPerfil returns a reference and its address is kept for MuestraValores, so the row
        // has to stay at the same place in memory after the constructor ends.
        FHor = &FilaPerfil(hoja, 0, QStringLiteral("Cód.horizontal"), "EdPerfil_HojaHor_Cod", "PanPerfil_HojaHor_Cod",
                           "EdPerfil_HojaHor_Aca", "EdPerfil_HojaHor_Cor", {{"EdPerfil_HojaHor_Dif", "Diferenc"}});
        FVer = &FilaPerfil(hoja, 1, QStringLiteral("Cód.vertical"), "EdPerfil_HojaVer_Cod", "PanPerfil_HojaVer_Cod",
                           "EdPerfil_HojaVer_Aca", "EdPerfil_HojaVer_Cor", {{"EdPerfil_HojaVer_Dif", "Diferenc"}});
        hoja->setColumnStretch(2, 1);
        QGridLayout* relleno = grupo("PanelRelleno", QStringLiteral("Perfil que forma el relleno del frailero"), 1);
        // The order of these three numbers is the order in which MuestraValores lists their
        // values: width, horizontal difference, vertical difference. Changing one side alone would
        // show a value under the wrong label.
        FRelleno = &FilaPerfil(relleno, 0, QStringLiteral("Código"), "EdPerfil_Fraile_Cod", "PanPerfil_Fraile_Cod",
                               "EdPerfil_Fraile_Aca", "EdPerfil_Fraile_Cor",
                               {{"EdPerfil_Fraile_Anc", "Ancho"},
                                {"EdPerfil_Fraile_DifH", "Dif.hor"},
                                {"EdPerfil_Fraile_DifV", "Dif.ver."}});
        relleno->setColumnStretch(2, 1);
    }

    void LeeDatos(db::TField* Parametros) override { FDatos.LoadFrom_BlobField(Parametros); }
    void MuestraValores() override
    {
        // Pairs a row of controls with the values it shows, so that one loop serves all three
        // profiles. Codigo is a reference into FDatos, not a copy, which is fine because the array
        // lives only during this call.
        struct TFila {
            const TFilaPerfil* Fila;
            const QString& Codigo;
            int Acabado;
            int Corte;
            std::vector<double> Numeros;
        };
        const TFila filas[] = {
            {FHor, FDatos.Perfil_HojaHor_Cod, FDatos.Perfil_HojaHor_Aca, FDatos.Perfil_HojaHor_Cor,
             {FDatos.Perfil_HojaHor_Dif}},
            {FVer, FDatos.Perfil_HojaVer_Cod, FDatos.Perfil_HojaVer_Aca, FDatos.Perfil_HojaVer_Cor,
             {FDatos.Perfil_HojaVer_Dif}},
            {FRelleno, FDatos.Perfil_Fraile_Cod, FDatos.Perfil_Fraile_Aca, FDatos.Perfil_Fraile_Cor,
             {FDatos.Perfil_Fraile_Anc, FDatos.Perfil_Fraile_DifH, FDatos.Perfil_Fraile_DifV}},
        };
        for (const TFila& f : filas) {
            f.Fila->Codigo->setText(f.Codigo);
            // Finish and cut are stored as values, not as positions in the combo, so they go
            // through ItemDeValor first.
            f.Fila->Acabado->SetItemIndex(Parametros::ItemDeValor(f.Acabado));
            f.Fila->Corte->SetItemIndex(Parametros::ItemDeValor(f.Corte));
            // The values set the bound, not the controls, so a row needs at least as many number
            // controls as values. The two leaf rows have one each, and the infill has three, at 0
            // to 2.
            for (size_t i = 0; i < f.Numeros.size(); ++i)
                General::ControlDeValor_Double(f.Fila->Numeros[i], 1, f.Numeros[i], 0);
        }
    }
    void ColumnasAccesorios() override { GridAccesorios->Columns_SetAll(Parametros::Fraileros_Columnas(), true); }
    int CuantosAccesorios() const override { return FDatos.Accesorios_Count(); }
    QString CeldaAccesorio(int Linea, int Columna) const override
    {
        // Linea is not checked here: the caller has to keep it from 0 to CuantosAccesorios() - 1.
        // A negative one would become a huge index through the cast.
        return Parametros::Fraileros_Celda(FDatos.Accesorios()[size_t(Linea)], Columna);
    }
    void MuestraAccesorio(int Linea) override
    {
        // The row form works on this form's own FDatos, with no copy made. Abrir takes the line by
        // reference, but that is the local parameter, so the grid's current line can't be changed
        // through it.
        Fichero_Fraileros_Edit_EditAccesorio::Abrir(General::rem_Show, &FDatos, Linea);
    }

    // The set as loaded from the record's field; profile rows, grid and row form all read from
    // here.
    TDatos_Frailero FDatos;

private:
    // Set by the constructor and not owned here; MuestraValores uses them without a null test.
    const TFilaPerfil* FHor = nullptr;
    const TFilaPerfil* FVer = nullptr;
    const TFilaPerfil* FRelleno = nullptr;
};

// ---- The accessory's row form ----

class TFichero_Fraileros_Edit_EditAccesorio_Form : public TFichero_Dialogo_Form {
public:
    // Builds the controls and nothing more. The set and the line are assigned after construction,
    // so no data can be read here.
    explicit TFichero_Fraileros_Edit_EditAccesorio_Form(QWidget* parent)
        : TFichero_Dialogo_Form(QStringLiteral("Fichero_Fraileros_Edit_EditAccesorio_Form"),
                                QStringLiteral("Editar conjunto de fraileros, accesorio asociado"), parent)
    {
        EdCodigo = Edit("EdCodigo", QStringLiteral("Código"));
        // Tied to the code's edit; Form_OnShow writes the accessory's name in it.
        PanCodigo = Panel(EdCodigo, "PanCodigo");
        EdCantidad =
            Edit("EdCantidad", QStringLiteral("Cantidad"), QStringLiteral("Es la cantidad de accesorios a incluir"), 7);
        EdFactor = Edit("EdFactor", QStringLiteral("Factor"),
                        QStringLiteral("Es el factor por el que multiplicar el alto/ancho de la hoja para calcular "
                                       "los accesorios"),
                        10);
        EdHorizontal = Check("EdHorizontal", QStringLiteral("Horizontal"),
                             QStringLiteral("En caso de usar un factor, indique si el accesorio va en un perfil "
                                            "horizontal"));
        for (QLineEdit* e : {EdCantidad, EdFactor})
            e->setAlignment(Qt::AlignRight);
    }

    // Fills the controls when the form appears. FDatos is used without a test, so it must have
    // been assigned before ShowModal.
    void Form_OnShow() override
    {
        // With no accessory at that line, as may happen when adding, FParametros keeps its default
        // values and the form shows those.
        if (const PDatos_Frailero_Accesorio a = FDatos->Accesorios_Get(FItemActual))
            FParametros = *a;
        EdCodigo->setText(FParametros.Codigo);
        General::ControlDeValor_Integer(EdCantidad, FParametros.Cantidad, 0, true);
        General::ControlDeValor_Double(EdFactor, 4, FParametros.Factor, 0);
        EdHorizontal->SetChecked(FParametros.Horizontal);
        PanCodigo->setText(Dialogo_NombreAccesorio(FParametros.Codigo));
        static const char* const kTitulos[] = {"Mostrando accesorio de frailero", "Modificando accesorio de frailero",
                                               "Añadiendo accesorio de frailero"};
        // The mode's number picks the title, and the clamp keeps it inside the three entries: a
        // mode of 5 would take entry 2, the last title.
        Presenta(Utf8(kTitulos[std::clamp(int(FEditMode), 0, 2)]), std::vector<QWidget*>{EdCodigo, EdCantidad, Button_Exit});
    }

    TDatos_Frailero* FDatos = nullptr;
    int FItemActual = -1;
    // A copy of the accessory, so the controls are filled from the form's own data and not from
    // the set's.
    TDatos_Frailero_Accesorio FParametros;
    QLineEdit* EdCodigo = nullptr;
    QLabel* PanCodigo = nullptr;
    QLineEdit* EdCantidad = nullptr;
    QLineEdit* EdFactor = nullptr;
    TMyCheckBox* EdHorizontal = nullptr;
};

const TMaestro& Maestro_Fraileros()
{
    // The lambda runs on the first call and the result stays until the program ends. Callers can
    // keep the reference, and any setting made here holds for all of them.
    static const TMaestro m = [] {
        TMaestro f = Maestro_Basico(Global::fm_Fraileros);
        f.Clase = mcl_SoloMostrar;
        f.BotonesUsuario = Maestro_CopiaYRenombraApagados();
        f.Caption = QStringLiteral("Conjuntos de fraileros");
        f.CampoImagen = "IMG";
        f.CaptionFicha = QStringLiteral("Conjunto de fraileros");
        f.CaptionsFicha = {QStringLiteral("Mostrando conjunto de fraileros"),
                           QStringLiteral("Modificando conjunto de fraileros"),
                           QStringLiteral("Añadiendo conjunto de fraileros")};
        f.EtiquetaCodigo = "Frailero";
        // Only the notes are declared as a plain field control; the profile values come from the
        // parameter field and have their controls built in the form's constructor.
        f.Controles = {{.Nombre = "EdNotas", .Campo = "NOTAS", .Pagina = mpg_Notas, .Tipo = mct_Memo}};
        // Links the description to its form: shared code knows just the base type and gets the
        // shutter form through this function.
        f.CreaFicha = [](const TMaestro& maestro, QWidget* parent) -> TFichero_Edit_Form* {
            return new TFichero_Fraileros_Edit_Form(maestro, parent);
        };
        return f;
    }();
    return m;
}

namespace Fichero_Fraileros {
bool Abrir(General::TTableEditMode Modo)
{
    return Fichero::Abrir(Maestro_Fraileros(), Modo);
}
} // namespace Fichero_Fraileros

namespace Fichero_Fraileros_Edit {
bool Abrir(General::TRecordEditMode Modo)
{
    return Fichero_Edit::Abrir(Maestro_Fraileros(), Modo);
}
bool AbrirCodigo(const QString& Codigo)
{
    // Goes through the same description as Abrir, so both ways lead to the same record form.
    return Fichero_Edit::AbrirCodigo(Maestro_Fraileros(), Codigo);
}
} // namespace Fichero_Fraileros_Edit

namespace Fichero_Fraileros_Edit_EditAccesorio {
bool Abrir(General::TRecordEditMode Modo, TDatos_Frailero* Datos, int& Item)
{
    // The order matters: Datos is tested before Accesorios_Get is called on it. AccesorioAbre is
    // told only whether the accessory exists and decides by the mode whether that is enough.
    if (!Datos || !Parametros::AccesorioAbre(Modo, Datos->Accesorios_Get(Item) != nullptr))
        return false;
    return Dlg_Run([&] {
        auto form = Form_Create<TFichero_Fraileros_Edit_EditAccesorio_Form>(Dlg_Owner());
        // These three must be set before ShowModal, since Form_OnShow reads them to find the
        // accessory and the title.
        form->FEditMode = Modo;
        form->FDatos = Datos;
        form->FItemActual = Item;
        // Shown only: Exit is the way out and Item stays as it was.
        form->ShowModal();
        // Nothing can have been changed, so the caller is told False however the form was closed.
        return false;
    });
}
} // namespace Fichero_Fraileros_Edit_EditAccesorio

} // namespace talvex
