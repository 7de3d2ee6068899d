/*
 * Shows slat sets through one master description, a record form and an accessory row form. The
 * record form builds its profile rows from a small table of words, which also gives the controls
 * their names. Once the parameters are loaded into FDatos, a second table pairs control names with
 * value numbers, and each control is found by name and filled. Names are thus the only link
 * between layout and values, and must agree on both sides. The accessory grid and the modal row
 * form read the same FDatos, which has to stay alive while they are open.
 */
#include "masters_profiles/parametros/Fichero_Lamas.h"

#include "catalogue/parametros/Datos_Lamas.h"
#include "controls/General_Controls.h"
#include "controls/dialogs/DlgBase.h"
#include "controls/grids/MyDrawGrid.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyComboBox.h"
#include "foundation/general/General_NumberText.h"
#include "masters_common/Fichero.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Formas.h"
#include "masters_profiles/Fichero_Dialogo.h"
#include "masters_profiles/Maestro_SoloMostrar.h"
#include "masters_profiles/parametros/Fichero_Parametros_Edit.h"
#include "masters_profiles/parametros/Parametros_Reglas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace talvex {

namespace {

using MaestroFormas::Utf8;

// Shared by the difference field of all five profile rows.
const char* const kHintDiferencia =
    "Para calcular la medida del perfil, escriba la cantidad que se añade al hueco en alto/ancho formado por el punto "
    "de acoplamiento con lamas a sus extremos";

// The five profile groups: their label, the word of their controls and the code's hint.
struct TGrupoLamas {
    // Palabra is the middle part of the five control names in a row: "Lama" gives
    // EdPerfil_Lama_Codigo, PanPerfil_Lama_Codigo and so on. MuestraValores looks controls up by
    // name, so changing a word here without its entries in kLamas_Valores would leave the row
    // unfilled.
    const char* Etiqueta;
    const char* Palabra;
    const char* Hint;
};
// The order here is the order on the page, from row 1 to row 5.
const TGrupoLamas kGrupos[] = {
    {"Perfil lamas", "Lama", "Es el código del perfil que hace la lama"},
    {"Perfil compen.superior", "CompensadorSup", "Es el código del perfil a usar como compensador de altura"},
    {"Perfil compen. inferior", "CompensadorInf", "Es el código del perfil a usar como compensador de altura"},
    {"Perfil inf/sup p.compensador", "SoporteCompensador",
     "Es el código del perfil adicional inferior/superior que alojará el compensador"},
    {"Perfil izq./der. p.lamas", "SoporteLamas",
     "Es el código del perfil adicional que va en los laterales para alojar las lamas"},
};

} // namespace

// Supplies the slat-specific parts of the parameter form. It keeps no pointers to its controls,
// because MuestraValores finds them by name.
class TFichero_Lamas_Edit_Form : public TFichero_Parametros_Edit_Form {
public:
    TFichero_Lamas_Edit_Form(const TMaestro& Maestro, QWidget* parent) : TFichero_Parametros_Edit_Form(Maestro, parent)
    {
        QGridLayout* g = LayoutParametros();
        QWidget* p = g->parentWidget();
        // One line of the four sizes, one per profile, one of the support's pieces and the opening.
        const auto linea = [&](int fila, const std::vector<TNumero>& numeros) {
            auto* h = new QHBoxLayout;
            for (const TNumero& n : numeros) {
                // The label takes the control's name with its first two letters replaced:
                // EdHuecoMinimo gets LabHuecoMinimo.
                h->addWidget(MaestroFormas::Etiqueta(p, QStringLiteral("Lab") + QLatin1String(n.Nombre).mid(2),
                                                     Utf8(n.Etiqueta)));
                h->addWidget(Valor(p, n.Nombre, n.Hint));
                h->addSpacing(12);
            }
            // The line spans nine columns, so its fields are spaced by their own box layout and do
            // not have to follow the columns of the profile rows.
            g->addLayout(h, fila, 0, 1, 9);
            return h;
        };
        // The stretch at the end keeps the four fields together on the left. It can be added at
        // once because nothing follows them, unlike in the last line.
        linea(0, {{"EdLamasDistancia", "Distancias",
                   "Es la distancia en el alto de la ventana que supone cada lama (incluida la separación con la "
                   "siguiente)"},
                  {"EdLamasDistanciaInicial", "Inicial",
                   "Es la distancia en el alto de la ventana que añade el compensador como mínimo"},
                  {"EdHuecoMinimo", "Hueco mín.", "Es el mínimo tamaño en alto del hueco"},
                  {"EdHuecoMaximo", "Hueco máx.", "Es el máximo tamaño en alto del hueco"}})
            ->addStretch(1);
        // Row 0 holds the sizes, so the five profiles take rows 1 to 5 and leave fila at 6 for the
        // last line.
        int fila = 1;
        for (const TGrupoLamas& gr : kGrupos) {
            const QByteArray w = gr.Palabra;
            // The names are put together in local arrays that last for one turn of the loop, so
            // the pointers passed to FilaPerfil are good only during that call.
            const QByteArray cod = "EdPerfil_" + w + "_Codigo", pan = "PanPerfil_" + w + "_Codigo",
                             aca = "EdPerfil_" + w + "_Acabado", cor = "EdPerfil_" + w + "_Cortes",
                             dif = "EdPerfil_" + w + "_MedidaDif";
            FilaPerfil(g, fila++, Utf8(gr.Etiqueta), cod.constData(), pan.constData(), aca.constData(),
                       cor.constData(), {{dif.constData(), "Diferencia", kHintDiferencia}}, gr.Hint);
        }
        QHBoxLayout* ultima = linea(
            fila, {{"EdPerfil_SoporteLamas_TrozosDistancia", "Distancias trozos",
                    "En caso de que el soporte vaya cortado en trozos, indique la distancia en alto de cada trozo "
                    "para calcular su número"},
                   {"EdPerfil_SoporteLamas_TrozosMedidaCorte", "Med. trozo",
                    "En caso de que el soporte vaya en trozos, indique la medida de corte de cada trozo"}});
        // The opening, a field of the record, beside them.
        if (QWidget* abierta = ControlDe(QStringLiteral("ABIERTA"))) {
            // The base class has already put this control on the header page. It is taken out of
            // that layout first, as a widget should be managed by one layout at a time. If there
            // is no such control, the line is simply built without it.
            LayoutPagina(mpg_Cabecera)->removeWidget(abierta);
            ultima->addWidget(abierta);
        }
        // Added after the opening, so that the free space falls to the right of it.
        ultima->addStretch(1);
        g->setColumnStretch(2, 1);
    }

    void LeeDatos(db::TField* Parametros) override { FDatos.LoadFrom_BlobField(Parametros); }
    void MuestraValores() override
    {
        // One pass over the table fills the whole page, so a new value needs an entry there and a
        // control with that name, but no code here.
        for (const Parametros::TLamas_Valor& v : Parametros::kLamas_Valores) {
            QWidget* c = findChild<QWidget*>(QLatin1String(v.Control));
            // The result carries both a combo position and a text; the kind of control found
            // decides which of them is used.
            const Parametros::TLamas_Muestra m = Parametros::Lamas_Valor(FDatos, v.Numero);
            if (auto* combo = qobject_cast<TMyComboBox*>(c))
                combo->SetItemIndex(m.Item);
            else if (c)
                General::ControlDeValor_String(c, m.Texto);
        }
    }
    void ColumnasAccesorios() override { GridAccesorios->Columns_SetAll(Parametros::Lamas_Columnas(), true); }
    int CuantosAccesorios() const override { return FDatos.Accesorios_Count(); }
    QString CeldaAccesorio(int Linea, int Columna) const override
    {
        // There is no range check, so Linea has to be below CuantosAccesorios() and not negative.
        return Parametros::Lamas_Celda(FDatos.Accesorios()[size_t(Linea)], Columna);
    }
    void MuestraAccesorio(int Linea) override
    {
        // Passes the address of FDatos, so the row form reads the very accessory that the grid
        // line shows.
        Fichero_Lamas_Edit_EditAccesorio::Abrir(General::rem_Show, &FDatos, Linea);
    }

    // Holds the loaded set for the profile values, the grid and the row form. LeeDatos fills it
    // and must run before the others read it.
    TDatos_Lamas FDatos;
};

// ---- The accessory's row form ----

class TFichero_Lamas_Edit_EditAccesorio_Form : public TFichero_Dialogo_Form {
public:
    // Creates the controls empty; their values wait for Form_OnShow, when the set and the line are
    // known.
    explicit TFichero_Lamas_Edit_EditAccesorio_Form(QWidget* parent)
        : TFichero_Dialogo_Form(QStringLiteral("Fichero_Lamas_Edit_EditAccesorio_Form"),
                                QStringLiteral("Editar conjunto de lamas, accesorio asociado"), parent)
    {
        EdCodigo = Edit("EdCodigo", QStringLiteral("Código"), QStringLiteral("Debe escribir el código del elemento"));
        PanCodigo = Panel(EdCodigo, "PanCodigo");
        EdPosicion = Combo("EdPosicion", QStringLiteral("Posición"));
        // The order matters, because Lamas_ItemPosicion returns a position in this list: 0 is
        // Lama, 1 Horizontal and 2 Vertical.
        for (const char* p : {"Lama", "Horizontal", "Vertical"})
            EdPosicion->AddItem(QLatin1String(p));
        EdDe = Edit("EdDe", QStringLiteral("Medida de"), QStringLiteral("Es desde que medida va este accesorio"), 7);
        EdA = Edit("EdA", QStringLiteral("Medida a"), QStringLiteral("Es hasta que medida va este accesorio"), 7);
        EdCantidad =
            Edit("EdCantidad", QStringLiteral("Cantidad"), QStringLiteral("Es la cantidad de accesorios que van"), 7);
        EdFactor = Edit("EdFactor", QStringLiteral("Factor"),
                        QStringLiteral("Es el factor por el que se multiplica la medida donde va"), 10);
        for (QLineEdit* e : {EdDe, EdA, EdCantidad, EdFactor})
            e->setAlignment(Qt::AlignRight);
    }

    void Form_OnShow() override
    {
        // The values are read straight from the set's accessory, with no copy kept in the form. If
        // there is none at that line, the controls stay as the constructor left them, and only the
        // title and the buttons are prepared.
        if (const PDatos_Lamas_Accesorio a = FDatos->Accesorios_Get(FItemActual)) {
            EdCodigo->setText(a->Codigo);
            EdPosicion->SetItemIndex(Parametros::Lamas_ItemPosicion(a->Posicion));
            General::ControlDeValor_Integer(EdDe, a->De, 0, true);
            General::ControlDeValor_Integer(EdA, a->A, 0, true);
            General::ControlDeValor_Integer(EdCantidad, a->Cantidad, 0, true);
            General::ControlDeValor_Double(EdFactor, 4, a->Factor, 0);
            PanCodigo->setText(Dialogo_NombreAccesorio(a->Codigo));
        }
        static const char* const kTitulos[] = {"Mostrando accesorio de lamas", "Modificando accesorio de lamas",
                                               "Añadiendo accesorio de lamas"};
        // The clamp turns a mode number below 0 into the first title and one above 2 into the
        // last, so the array is not read outside its three entries.
        Presenta(Utf8(kTitulos[std::clamp(int(FEditMode), 0, 2)]),
                 std::vector<QWidget*>{EdCodigo, EdPosicion, Button_Exit});
    }

    // Borrowed from the caller and not deleted here; Form_OnShow needs it to be set.
    TDatos_Lamas* FDatos = nullptr;
    int FItemActual = -1;
    QLineEdit* EdCodigo = nullptr;
    QLabel* PanCodigo = nullptr;
    TMyComboBox* EdPosicion = nullptr;
    QLineEdit* EdDe = nullptr;
    QLineEdit* EdA = nullptr;
    QLineEdit* EdCantidad = nullptr;
    QLineEdit* EdFactor = nullptr;
};

const TMaestro& Maestro_Lamas()
{
    // Built once, on the first call, and shared by every later one, so browse and record form work
    // from the same description.
    static const TMaestro m = [] {
        TMaestro l = Maestro_Basico(Global::fm_Lamas);
        l.Clase = mcl_SoloMostrar;
        l.BotonesUsuario = Maestro_CopiaYRenombraApagados();
        l.Caption = QStringLiteral("Conjuntos de lamas");
        l.CampoImagen = "IMG";
        l.CaptionFicha = QStringLiteral("Conjunto de lamas");
        l.CaptionsFicha = {QStringLiteral("Mostrando conjunto de lamas"), QStringLiteral("Modificando conjunto de lamas"),
                           QStringLiteral("Añadiendo conjunto de lamas")};
        // ABIERTA is declared on the header page because it is a field of the record and not part
        // of the parameters. The form's constructor then looks it up by this field name and moves
        // it beside the support's pieces, so the name must be the same in both places.
        l.Controles = {
            {.Nombre = "EdAbierta", .Campo = "ABIERTA", .Etiqueta = "Abierta sup/inf.",
             .Hint = "Indique si puede ir abierta (sin cerco ni nada) en la parte superior e inferior",
             .Pagina = mpg_Cabecera, .Tipo = mct_Check},
            {.Nombre = "EdNotas", .Campo = "NOTAS", .Pagina = mpg_Notas, .Tipo = mct_Memo},
        };
        // The shared code receives the form as its base type, and this function is where the slat
        // form gets chosen.
        l.CreaFicha = [](const TMaestro& maestro, QWidget* parent) -> TFichero_Edit_Form* {
            return new TFichero_Lamas_Edit_Form(maestro, parent);
        };
        return l;
    }();
    return m;
}

namespace Fichero_Lamas {
bool Abrir(General::TTableEditMode Modo)
{
    return Fichero::Abrir(Maestro_Lamas(), Modo);
}
} // namespace Fichero_Lamas

namespace Fichero_Lamas_Edit {
bool Abrir(General::TRecordEditMode Modo)
{
    return Fichero_Edit::Abrir(Maestro_Lamas(), Modo);
}
bool AbrirCodigo(const QString& Codigo)
{
    return Fichero_Edit::AbrirCodigo(Maestro_Lamas(), Codigo);
}
} // namespace Fichero_Lamas_Edit

namespace Fichero_Lamas_Edit_EditAccesorio {
bool Abrir(General::TRecordEditMode Modo, TDatos_Lamas* Datos, int& Item)
{
    // A null set ends the test at once, so Accesorios_Get is not called on it. For a set that
    // exists, the mode and the presence of the accessory decide.
    if (!Datos || !Parametros::AccesorioAbre(Modo, Datos->Accesorios_Get(Item) != nullptr))
        return false;
    // The lambda captures by reference, so it has to run before this function returns.
    return Dlg_Run([&] {
        auto form = Form_Create<TFichero_Lamas_Edit_EditAccesorio_Form>(Dlg_Owner());
        // Assigned between creation and ShowModal: the constructor can't use them yet, and
        // Form_OnShow can't do without them.
        form->FEditMode = Modo;
        form->FDatos = Datos;
        form->FItemActual = Item;
        // Shown only: Exit is the way out and Item stays as it was.
        form->ShowModal();
        return false;
    });
}
} // namespace Fichero_Lamas_Edit_EditAccesorio

} // namespace talvex
