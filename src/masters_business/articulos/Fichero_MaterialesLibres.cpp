/*
 * Declares the master of free materials and adds to the common record form the behaviour that
 * depends on the unit. Maestro_MaterialesLibres builds the declaration once, and the Abrir
 * functions hand it to the common browse, record and finish forms. Its CreaFicha makes the form
 * defined here. In that form a change of UNIDAD sets the parameters that do not apply to 0 and
 * then refreshes what is visible; the same zeroing runs again before the record is posted. Both
 * steps walk the table kParametros.
 */
#include "masters_business/articulos/Fichero_MaterialesLibres.h"

#include "controls/General_Controls.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/enums/Enums_Accessories.h"
#include "foundation/enums/Enums_Profiles.h"
#include "foundation/idioma/Global_Idioma.h"
#include "masters_business/articulos/Articulos_Reglas.h"
#include "masters_business/articulos/Fichero_Articulos.h"
#include "masters_common/Fichero.h"
#include "masters_common/Fichero_Edit.h"
#include "masters_common/Fichero_Edit_EditAcabado.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Formas.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "store/Global_Permisos.h"

#include <QLabel>

namespace talvex {

namespace {

// The charging parameters: field, edit and label.
struct TParametro {
    const char* Campo;
    const char* Edit;
    const char* Etiqueta;
    // Pointer to the flag of TParametros that belongs to this parameter. The same table can so be
    // read against two results: the flags for showing and the flags for keeping a value.
    bool Articulos::TParametros::*Aplica;
};
// Campo must be a field of the table, and Edit the Nombre of a control in
// Maestro_MaterialesLibres. A parameter missing here would be neither hidden nor set to 0.
const TParametro kParametros[] = {
    {"MEDBARRA", "EdMedBarra", "LabMedBarra", &Articulos::TParametros::MedBarra},
    {"COSTEMMIN", "EdCosteMMin", "LabCosteMMin", &Articulos::TParametros::CosteMMin},
    {"COSTEMULX", "EdCosteMulX", "LabCosteMulX", &Articulos::TParametros::CosteMulX},
    {"COSTEMULY", "EdCosteMulY", "LabCosteMulY", &Articulos::TParametros::CosteMulY},
};

const QString kUnidad = QStringLiteral("UNIDAD");

// The unit shows the parameters that apply to it and keeps the others at 0.
class TFichero_MaterialesLibres_Edit_Form : public TFichero_Edit_Form {
public:
    TFichero_MaterialesLibres_Edit_Form(const TMaestro& Maestro, QWidget* parent) : TFichero_Edit_Form(Maestro, parent)
    {
        setObjectName(QStringLiteral("Fichero_MaterialesLibres_Edit_Form"));
    }

    // The common form updates its controls first and the visibility is set afterwards, so the unit
    // has the last word on these edits. Without an open table there is no unit to read and the
    // controls stay as the common form left them.
    void ActualizaControles() override
    {
        TFichero_Edit_Form::ActualizaControles();
        db::TDataSet* t = Maestro().TablaPrincipal();
        if (!t || !t->Active())
            return;
        // Visibility depends on the unit and also on the right to see costs, while Ceros asks for
        // the unit alone. A parameter hidden for lack of that right therefore keeps its value.
        const Articulos::TParametros visibles = Articulos::MaterialLibre_Visibles(
            t->FieldByName(kUnidad)->AsInteger(), Global::Permiso(MaestroFormas::kPermisoCostes));
        for (const TParametro& p : kParametros) {
            // Edit and label are looked up by object name and go together; one that is not found
            // is skipped.
            for (const char* nombre : {p.Edit, p.Etiqueta})
                if (QWidget* w = findChild<QWidget*>(QLatin1String(nombre)))
                    w->setVisible(visibles.*p.Aplica);
        }
    }

    // The parameters that do not apply to the unit become 0.
    void Unidad_OnChange(db::TField* Sender)
    {
        // Nothing is done while FValidar is off or when the unit's control cannot be written, so
        // loading or showing a record does not alter its parameters through this path.
        if (!FValidar || !General::Control_GetWritable(ControlDe(kUnidad)))
            return;
        {
            // The guard lives only inside this block: it covers the writes of Ceros and has ended
            // before ActualizaControles runs.
            const MaestroFormas::TSinValidar sinValidar(FValidar);
            Ceros(Sender->DataSet());
        }
        ActualizaControles();
    }

    void Tabla_BeforePost(db::TDataSet* Sender) override
    {
        // The common checks come first, on the values as entered. Ceros then runs whatever the
        // state of FValidar, which catches a unit whose change Unidad_OnChange passed over.
        TFichero_Edit_Form::Tabla_BeforePost(Sender);
        const MaestroFormas::TSinValidar sinValidar(FValidar);
        Ceros(Sender);
    }

protected:
    void InstalaEventos(db::TDataSet* Tabla) override
    {
        // The handler captures the form, so the field must not fire it after the form is gone.
        Tabla->FieldByName(kUnidad)->SetOnChange([this](db::TField* f) { Unidad_OnChange(f); });
    }

private:
    static void Ceros(db::TDataSet* t)
    {
        // The flags come from the unit now in the row, so UNIDAD must already hold its new value.
        const Articulos::TParametros aplican = Articulos::MaterialLibre_Parametros(t->FieldByName(kUnidad)->AsInteger());
        for (const TParametro& p : kParametros) {
            db::TField* f = t->FieldByName(QLatin1String(p.Campo));
            // A field that is already 0 is not written again. With a unit whose MedBarra flag is
            // false, a MEDBARRA of 6.5 becomes 0, a 0 is left untouched, and with the flag true
            // the 6.5 stays.
            if (!(aplican.*p.Aplica) && f->AsFloat() != 0)
                f->SetAsFloat(0);
        }
    }
};

} // namespace

const TMaestro& Maestro_MaterialesLibres()
{
    // Built on the first call and shared from then on; callers receive a reference to this one
    // constant object.
    static const TMaestro m = [] {
        TMaestro l = Maestro_Basico(Global::fm_MaterialesLibres);
        l.PermisoMostrar = 18;
        l.CaptionFicha = QStringLiteral("Material libre");
        l.CaptionsFicha = {QStringLiteral("Mostrando material libre"), QStringLiteral("Modificando material libre"),
                           QStringLiteral("Añadiendo material libre")};
        l.MensajeDuplicado = QStringLiteral("Ya existe otro material libre con este código");
        l.EtiquetaCodigo = "Material";
        l.HintNombre = "Escriba el nombre del material";
        l.PaginaGeneral = QStringLiteral(" General ");
        l.CampoImagen = "IMG";
        l.TituloImagen = QStringLiteral("Cargar imagen de material libre");
        l.AlturaCompleta = true;
        l.AnchoPorCampo = true;
        const auto material = [](Datos::ComboTarget* c) { Datos::DatosPerfil_Material_LlenaCombo(c, false); };
        const auto unidad = [](Datos::ComboTarget* c) { Datos::DatosAccesorio_Unidad_LlenaCombo(c, false); };
        l.Controles = {
            {.Nombre = "EdObservac", .Campo = "OBSERVAC", .Etiqueta = "Observac.",
             .Hint = "Puede poner unas observaciones", .Pagina = mpg_Cabecera, .Opciones = mco_Ancho},
        };
        // The controls are appended in three steps: remarks, then supplier and regrouping, then
        // the rest. Moving a step changes their order in the list.
        for (const TMaestro_Control& c : Articulos::ControlesCompra(mpg_Cabecera, "", 0))
            l.Controles.push_back(c);
        const TMaestro_Control resto[] = {
            {.Nombre = "EdMaterial", .Campo = "MATERIAL", .Etiqueta = "Material", .Hint = "Elija el material",
             .Tipo = mct_Combo, .Grupo = "Material", .Llena = material},
            {.Nombre = "EdUnidad", .Campo = "UNIDAD", .Etiqueta = "Unidad",
             .Hint = "Elija la unidad en que se compra y se cobra", .Tipo = mct_Combo, .Grupo = "Material",
             .Llena = unidad},
            {.Nombre = "EdMedBarra", .Campo = "MEDBARRA", .Etiqueta = "Med. barra",
             .Hint = "Indique la medida de la barra", .Grupo = "Cobro", .Columna = 1},
            {.Nombre = "EdCosteMMin", .Campo = "COSTEMMIN", .Etiqueta = "Mts. mínimos",
             .Hint = "Indique la cantidad mínima que se cobra", .Grupo = "Cobro"},
            {.Nombre = "EdCosteMulX", .Campo = "COSTEMULX", .Etiqueta = "Mult.ancho",
             .Hint = "Indique de cuánto en cuánto se cobra el ancho", .Grupo = "Cobro"},
            {.Nombre = "EdCosteMulY", .Campo = "COSTEMULY", .Etiqueta = "Mult. alto",
             .Hint = "Indique de cuánto en cuánto se cobra el alto", .Grupo = "Cobro"},
            {.Nombre = "EdNotas", .Campo = "NOTAS", .Hint = "Puede escribir unas notas sobre el material",
             .Pagina = mpg_Notas, .Tipo = mct_RichText},
        };
        l.Controles.insert(l.Controles.end(), std::begin(resto), std::end(resto));
        l.Referencias = Articulos::ReferenciasCompra();
        // The four charging parameters need a Min of 0, because 0 is what Ceros writes when the
        // unit does not use them. Both ends of the codes matter too: the initial MATERIAL and
        // UNIDAD of 1 are the lowest values accepted here.
        l.Rangos = {{.Campo = "MATERIAL", .Edit = "EdMaterial", .Min = 1, .Max = 7},
                    {.Campo = "UNIDAD", .Edit = "EdUnidad", .Min = 1, .Max = 6},
                    {.Campo = "MEDBARRA", .Edit = "EdMedBarra", .Min = 0, .Max = 99.99},
                    {.Campo = "COSTEMMIN", .Edit = "EdCosteMMin", .Min = 0, .Max = 99.999},
                    {.Campo = "COSTEMULX", .Edit = "EdCosteMulX", .Min = 0, .Max = 9.999},
                    {.Campo = "COSTEMULY", .Edit = "EdCosteMulY", .Min = 0, .Max = 9.999}};
        l.Comprobaciones = {"PROVEEDOR", "REAGRUPAMI", "UNIDAD",    "MATERIAL",
                            "MEDBARRA",  "COSTEMMIN",  "COSTEMULX", "COSTEMULY"};
        // A new record starts with values inside Rangos. The supplier is written with its nine
        // zeros, in line with the left padding that ReferenciasCompra asks for.
        l.Iniciales = {{"MATERIAL", 1},
                       {"UNIDAD", 1},
                       {"PROVEEDOR", QStringLiteral("000000000")},
                       {"REAGRUPAMI", QStringLiteral("AVAR")}};
        // The progress text is a function, so Global::Texto is asked when the text is needed and
        // not when this declaration is built. The rights stand in the order show, edit, add.
        l.Filas = {Articulos::FilasArticulo({.Palabra = "material libre",
                                             .EtiquetaCodigo = "Material libre",
                                             .TituloCoste = "Coste--",
                                             .TextoPropuesta = [] { return Global::Texto(80, 101); },
                                             .Permisos = {18, 169, 169}})};
        // The master is passed in as a parameter instead of being captured, since the object under
        // construction is a local that is returned by value.
        l.CreaFicha = [](const TMaestro& m, QWidget* parent) -> TFichero_Edit_Form* {
            return new TFichero_MaterialesLibres_Edit_Form(m, parent);
        };
        return l;
    }();
    return m;
}

namespace Fichero_MaterialesLibres {
bool Abrir(General::TTableEditMode Modo)
{
    return Fichero::Abrir(Maestro_MaterialesLibres(), Modo);
}
} // namespace Fichero_MaterialesLibres

namespace Fichero_MaterialesLibres_Edit {
bool Abrir(General::TRecordEditMode Modo)
{
    return Fichero_Edit::Abrir(Maestro_MaterialesLibres(), Modo);
}
} // namespace Fichero_MaterialesLibres_Edit

namespace Fichero_MaterialesLibres_Edit_EditAcabado {
bool Abrir(General::TRecordEditMode Modo, General::TRecordEditMode ModoFicha)
{
    // ModoFicha is passed on beside Modo, as the row has a mode of its own apart from that of the
    // record it belongs to.
    return Fichero_Edit_EditAcabado::Abrir(Maestro_MaterialesLibres(), Modo, ModoFicha);
}
} // namespace Fichero_MaterialesLibres_Edit_EditAcabado

} // namespace talvex
