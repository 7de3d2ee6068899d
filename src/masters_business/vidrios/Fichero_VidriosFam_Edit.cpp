/*
 * Edits one glass family by filling the hooks of the shared glass form with a family record,
 * FDatos. The base form asks for a control to head each value and step table, and gets a check box
 * kept in FHas. Values pass through LeeValor and EscribeValor, and the same inherit flags that the
 * boxes show decide what is visible. The boxes are found again by name, so building must come
 * before any refresh, exit or order call. Guarda then hands the finished record to
 * VidriosOperaciones.
 */
#include "masters_business/vidrios/Fichero_VidriosFam_Edit.h"

#include "catalogue/vidrios/Datos_VidrioFam.h"
#include "controls/dialogs/DlgBase.h"
#include "controls/inputs/MyCheckBox.h"
#include "foundation/general/General_Text.h"
#include "masters_business/vidrios/Fichero_VidriosFam.h"
#include "masters_business/vidrios/Fichero_Vidrios_Tramos.h"
#include "masters_business/vidrios/Vidrios_Operaciones.h"
#include "masters_business/vidrios/Vidrios_Valores.h"
#include "masters_common/Fichero_Edit.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Formas.h"
#include "platform/base/Guard.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Permisos.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace talvex {

// Construye runs here and not in the base constructor, because only now do virtual calls reach
// CreaEtiqueta and CreaEtiquetaTramo of this class, and FDatos already exists to be passed on.
TFichero_VidriosFam_Edit_Form::TFichero_VidriosFam_Edit_Form(QWidget* parent)
    : TVidrios_Edit_Form(Maestro_VidriosFam(), parent), FDatos(std::make_unique<TDatos_VidrioFam>())
{
    setObjectName(QStringLiteral("Fichero_VidriosFam_Edit_Form"));
    Construye(FDatos.get());
    MaestroFormas::Hint(EdCodigo, QStringLiteral("Es el código que identificará a la familia"));
    MaestroFormas::Hint(EdNombre, QStringLiteral("Es el nombre de la familia"));
}

TFichero_VidriosFam_Edit_Form::~TFichero_VidriosFam_Edit_Form() = default;

void TFichero_VidriosFam_Edit_Form::Form_OnCreate()
{
    FDatos->Clear();
    FExitSaveDefaults = true;
    FLast_EspesorVidrio = 0;
}

// The object name is also the key in FHas: a Nombre of "Proveedor" gives "EdProveedor_Has". A
// click goes to Edit_OnExit, the same way in as leaving an edit box, with Guard around it.
TMyCheckBox* TFichero_VidriosFam_Edit_Form::creaHas(QWidget* Parent, const char* Nombre, const char* Etiqueta)
{
    auto* k = new TMyCheckBox(Parent);
    k->setObjectName(QStringLiteral("Ed") + QLatin1String(Nombre) + QStringLiteral("_Has"));
    k->SetCaption(QString::fromUtf8(Etiqueta));
    MaestroFormas::Hint(k, QStringLiteral("Indica que este parámetro concreto será heredado por sus vidrios"));
    k->SetOnClick([this, k] { Guard::run([&] { Edit_OnExit(k); }); });
    // Its caption whole, however narrow its column gets.
    k->setMinimumWidth(k->sizeHint().width());
    FHas.insert(k->objectName(), k);
    return k;
}

// Gives null for a name that creaHas never got. The callers use the result unchecked, so each
// entry of Vidrios_Valores and Vidrios_Tablas must have had its box built.
TMyCheckBox* TFichero_VidriosFam_Edit_Form::has(const char* Nombre) const
{
    return FHas.value(QStringLiteral("Ed") + QLatin1String(Nombre) + QStringLiteral("_Has"));
}

QWidget* TFichero_VidriosFam_Edit_Form::CreaEtiqueta(QWidget* Parent, const TVidrios_ValorDef& Def)
{
    return creaHas(Parent, Def.Nombre, Def.Etiqueta);
}

QWidget* TFichero_VidriosFam_Edit_Form::CreaEtiquetaTramo(QWidget* Parent, const TVidrios_TablaDef& Def)
{
    return creaHas(Parent, Def.Nombre, Def.Etiqueta);
}

QVariant TFichero_VidriosFam_Edit_Form::LeeValor(TVidrios_Valor Valor) const
{
    return Vidrios_LeeValor(*FDatos, Valor);
}

void TFichero_VidriosFam_Edit_Form::EscribeValor(TVidrios_Valor Valor, const QVariant& Dato)
{
    Vidrios_EscribeValor(*FDatos, Valor, Dato);
}

bool TFichero_VidriosFam_Edit_Form::Visible(TVidrios_Valor Valor) const
{
    return Vidrios_LeeHas(*FDatos, Valor);
}

bool TFichero_VidriosFam_Edit_Form::TramoVisible(TDatos_Vidrio_Tramo Tabla) const
{
    return FDatos->Tramos_Has(Tabla);
}

void TFichero_VidriosFam_Edit_Form::Carga()
{
    // Cleared in every mode, so that a new family starts from an empty record and a read one keeps
    // nothing from before.
    FDatos->Clear();
    if (FEditMode != General::rem_Add)
        VidriosOperaciones::LeeFamilia(FMaestro.TablaPrincipal(), *FDatos);
}

void TFichero_VidriosFam_Edit_Form::ActualizaControles()
{
    TVidrios_Edit_Form::ActualizaControles();
    // In show mode the boxes still display their ticks but cannot be changed.
    const bool escribe = FEditMode != General::rem_Show;
    for (const TVidrios_ValorDef& def : Vidrios_Valores()) {
        TMyCheckBox* k = has(def.Nombre);
        k->SetChecked(Vidrios_LeeHas(*FDatos, def.Valor));
        k->SetReadOnly(!escribe);
    }
    for (const TVidrios_TablaDef& def : Vidrios_Tablas()) {
        TMyCheckBox* k = has(def.Nombre);
        k->SetChecked(FDatos->Tramos_Has(def.Tabla));
        k->SetReadOnly(!escribe);
    }
}

// Finds the sender by comparing pointers and stores its tick in FDatos. True tells the caller that
// the control was one of these boxes; false leaves it to be handled elsewhere.
bool TFichero_VidriosFam_Edit_Form::SaleDePropio(QWidget* Sender)
{
    for (const TVidrios_ValorDef& def : Vidrios_Valores())
        if (Sender == has(def.Nombre)) {
            Vidrios_EscribeHas(*FDatos, def.Valor, has(def.Nombre)->Checked());
            return true;
        }
    for (const TVidrios_TablaDef& def : Vidrios_Tablas())
        if (Sender == has(def.Nombre)) {
            FDatos->SetTramos_Has(def.Tabla, has(def.Nombre)->Checked());
            return true;
        }
    return false;
}

std::vector<QWidget*> TFichero_VidriosFam_Edit_Form::Orden() const
{
    // EdCodigo stands at both ends of the list, so a walk through it finishes on the code where it
    // began. Each inherit box comes just before its value.
    std::vector<QWidget*> orden = {EdCodigo, EdNombre, EdObservaciones};
    for (const TVidrios_ValorDef& def : Vidrios_Valores()) {
        orden.push_back(has(def.Nombre));
        orden.push_back(EdValores[size_t(def.Valor)]);
    }
    for (const TVidrios_TablaDef& def : Vidrios_Tablas())
        orden.push_back(has(def.Nombre));
    orden.push_back(EdNotas);
    orden.push_back(EdCodigo);
    return orden;
}

void TFichero_VidriosFam_Edit_Form::Guarda()
{
    // The order matters: the record is tidied and stamped first, since GuardaFamilia gets it as it
    // stands. Its last argument is true only when the family is being added.
    FDatos->AutoCheck();
    FDatos->SetUltUsuario(General::Str_TrimRight(Global::UsuarioActual));
    FDatos->SetUltCuando(Global::SelloAhora());
    VidriosOperaciones::GuardaFamilia(*FDatos, FEditMode == General::rem_Add);
}

bool TFichero_VidriosFam_Edit_Form::AbreTramo(General::TRecordEditMode Modo, int QueGrid, int& Item)
{
    return Fichero_VidriosFam_Edit_EditTramo::Abrir(Modo, FDatos.get(), QueGrid, Item);
}

namespace Fichero_VidriosFam_Edit {

bool Abrir(General::TRecordEditMode Modo)
{
    return Fichero_Edit::AbrirConGuardas(Maestro_VidriosFam(), Modo, [&] {
        auto form = Form_Create<TFichero_VidriosFam_Edit_Form>(Dlg_Owner());
        form->FEditMode = Modo;
        // True only for an OK that may have changed something: closing a form opened with rem_Show
        // gives false even with OK.
        return form->ShowModal() == mrOk && Modo != General::rem_Show;
    });
}

bool AbrirCodigo(const QString& Codigo)
{
    return Fichero_Edit::AbrirCodigo(Maestro_VidriosFam(), Codigo);
}

} // namespace Fichero_VidriosFam_Edit

} // namespace talvex
