#include "shell/Global_Usuario.h"

#include "controls/General_FormScale.h"
#include "foundation/FileIni.h"
#include "foundation/GeneralApollo.h"
#include "foundation/General_Text.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Datos_Claves.h"
#include "store/Global_Permisos.h"

#include <QFile>

namespace talvex::Global {

bool Glo_VariosUsuarios = false;

bool Glo_MostrarHints = true;
int Glo_ScaleM = 100;
int Glo_ScaleD = 100;
int Glo_DiarioPresupuestosOrden = 0, Glo_DiarioPedidosOrden = 0, Glo_DiarioAlbaranesOrden = 0,
    Glo_DiarioFacturasOrden = 0;
int Glo_FichEstructuOrden = 0, Glo_FichTabJunquOrden = 0, Glo_FichPerfilesOrden = 0, Glo_FichAccesoriOrden = 0,
    Glo_FichVidriosOrden = 0, Glo_FichVidriosFamOrden = 0, Glo_FichPanelesOrden = 0, Glo_FichCajonesOrden = 0,
    Glo_FichClientesOrden = 0, Glo_FichProveedoOrden = 0, Glo_FichConceptoOrden = 0, Glo_FichOperarioOrden = 0,
    Glo_FichSubutiliOrden = 0, Glo_FichReagrupaOrden = 0, Glo_FichSeriesOrden = 0, Glo_FichAcabadosOrden = 0,
    Glo_FichFormasPaOrden = 0, Glo_FichIvasOrden = 0, Glo_FichLamasOrden = 0, Glo_FichFraileroOrden = 0,
    Glo_FichBarrotilOrden = 0, Glo_FichMaterialOrden = 0;
bool Glo_EditEstructuraConGrid = false, Glo_EditPuntosVerPrueba = false, Glo_EditPuntosVerEncuentros = false;
General::TDateTime Glo_UltimosCambiosVistos = 0;

namespace {

const QString kGeneral = QStringLiteral("GENERAL");
const QString kUltimo = QStringLiteral("ULTIMO");

struct TAjusteBool {
    const QString& Seccion;
    const char* Clave;
    bool* Valor;
};
struct TAjusteEntero {
    const QString& Seccion;
    const char* Clave;
    int* Valor;
};

// Every key VALORESDEF holds; the text is rebuilt from these alone.
const TAjusteBool kBooleanos[] = {
    {kGeneral, "Glo_MostrarHints", &Glo_MostrarHints},
    {kUltimo, "Glo_EditEstructuraConGrid", &Glo_EditEstructuraConGrid},
    {kUltimo, "Glo_EditPuntosVerPrueba", &Glo_EditPuntosVerPrueba},
    {kUltimo, "Glo_EditPuntosVerEncuentros", &Glo_EditPuntosVerEncuentros},
};

const TAjusteEntero kEnteros[] = {
    {kGeneral, "Glo_ScaleM", &Glo_ScaleM},
    {kGeneral, "Glo_ScaleD", &Glo_ScaleD},
    {kUltimo, "Glo_DiarioPresupuestosOrden", &Glo_DiarioPresupuestosOrden},
    {kUltimo, "Glo_DiarioPedidosOrden", &Glo_DiarioPedidosOrden},
    {kUltimo, "Glo_DiarioAlbaranesOrden", &Glo_DiarioAlbaranesOrden},
    {kUltimo, "Glo_DiarioFacturasOrden", &Glo_DiarioFacturasOrden},
    {kUltimo, "Glo_FichEstructuOrden", &Glo_FichEstructuOrden},
    {kUltimo, "Glo_FichTabJunquOrden", &Glo_FichTabJunquOrden},
    {kUltimo, "Glo_FichPerfilesOrden", &Glo_FichPerfilesOrden},
    {kUltimo, "Glo_FichAccesoriOrden", &Glo_FichAccesoriOrden},
    {kUltimo, "Glo_FichVidriosOrden", &Glo_FichVidriosOrden},
    {kUltimo, "Glo_FichVidriosFamOrden", &Glo_FichVidriosFamOrden},
    {kUltimo, "Glo_FichPanelesOrden", &Glo_FichPanelesOrden},
    {kUltimo, "Glo_FichCajonesOrden", &Glo_FichCajonesOrden},
    {kUltimo, "Glo_FichClientesOrden", &Glo_FichClientesOrden},
    {kUltimo, "Glo_FichProveedoOrden", &Glo_FichProveedoOrden},
    {kUltimo, "Glo_FichConceptoOrden", &Glo_FichConceptoOrden},
    {kUltimo, "Glo_FichOperarioOrden", &Glo_FichOperarioOrden},
    {kUltimo, "Glo_FichSubutiliOrden", &Glo_FichSubutiliOrden},
    {kUltimo, "Glo_FichReagrupaOrden", &Glo_FichReagrupaOrden},
    {kUltimo, "Glo_FichSeriesOrden", &Glo_FichSeriesOrden},
    {kUltimo, "Glo_FichAcabadosOrden", &Glo_FichAcabadosOrden},
    {kUltimo, "Glo_FichFormasPaOrden", &Glo_FichFormasPaOrden},
    {kUltimo, "Glo_FichIvasOrden", &Glo_FichIvasOrden},
    {kUltimo, "Glo_FichLamasOrden", &Glo_FichLamasOrden},
    {kUltimo, "Glo_FichFraileroOrden", &Glo_FichFraileroOrden},
    {kUltimo, "Glo_FichBarrotilOrden", &Glo_FichBarrotilOrden},
    {kUltimo, "Glo_FichMaterialOrden", &Glo_FichMaterialOrden},
};

// The key has always been written with three trailing blanks; the store trims them.
const char* const kUltimosCambios = "Glo_UltimosCambiosVistos   ";

QString codigo8(const QString& codigo)
{
    return General::Str_PadRight(General::Str_Left(codigo, 8), 8);
}

db::TField* campo(TData& data, const char* nombre)
{
    return data.Usuarios.FieldByName(QLatin1String(nombre));
}

} // namespace

void ResetAjustes(bool mostrarHints)
{
    for (const TAjusteBool& a : kBooleanos)
        *a.Valor = false;
    for (const TAjusteEntero& a : kEnteros)
        *a.Valor = 0;
    Glo_MostrarHints = mostrarHints;
    Glo_ScaleM = 100;
    Glo_ScaleD = 100;
    Glo_UltimosCambiosVistos = 0;
}

QString AjustesATexto()
{
    TFileIni ini;
    ini.SetTextFormat(ftf_Ansi8);
    for (const TAjusteBool& a : kBooleanos)
        ini.SetValue_Boolean(a.Seccion, QLatin1String(a.Clave), *a.Valor);
    for (const TAjusteEntero& a : kEnteros)
        ini.SetValue_Integer(a.Seccion, QLatin1String(a.Clave), *a.Valor);
    ini.SetValue_Date(kUltimo, QLatin1String(kUltimosCambios), Glo_UltimosCambiosVistos);
    return ini.AsUnicodeString();
}

void AjustesDeTexto(const QString& texto)
{
    ResetAjustes(false);
    TFileIni ini;
    ini.SetTextFormat(ftf_Ansi8);
    ini.SetAsUnicodeString(texto);
    for (const TAjusteBool& a : kBooleanos)
        *a.Valor = ini.GetValue_Boolean(a.Seccion, QLatin1String(a.Clave));
    for (const TAjusteEntero& a : kEnteros)
        *a.Valor = ini.GetValue_Integer(a.Seccion, QLatin1String(a.Clave));
    Glo_UltimosCambiosVistos = ini.GetValue_Date(kUltimo, QLatin1String(kUltimosCambios));
}

TCuentaUsuarios ContarUsuarios(TData& data)
{
    TCuentaUsuarios cuenta;
    db::TApolloTable& t = data.Usuarios;
    t.SetIndexName(QStringLiteral("COD"));
    db::TField* codigo = campo(data, "CODIGO");
    db::TField* clave = campo(data, "CLAVE");
    for (t.First(); !t.Eof(); t.Next()) {
        if (General::Str_IsBlank(codigo->AsString()))
            continue;
        ++cuenta.Usuarios;
        if (!cuenta.HayClave && !clave->AsString().isEmpty())
            cuenta.HayClave = true;
    }
    if (cuenta.Usuarios == 1)
        for (t.First(); !t.Eof() && General::Str_IsBlank(codigo->AsString()); t.Next()) {
        }
    return cuenta;
}

bool Login_Comprueba(TData& data, bool variosUsuarios, const QString& codigo, const QString& clave)
{
    if (variosUsuarios) {
        // A blank code never logs in, even when blank records exist.
        if (General::Str_IsBlank(codigo))
            return false;
        if (!GeneralApollo::Apollo_Busca(&data.Usuarios, QString(), codigo8(codigo)))
            return false;
    }
    if (data.Usuarios.Eof())
        return false;
    return DatosClaves::Usuario_VerificaClave(&data.Usuarios, clave);
}

int EscalaAlCargar(int escalaGuardada)
{
    for (int e : {50, 60, 75, 80, 90, 100})
        if (e == escalaGuardada)
            return e;
    return 100;
}

void LeerUsuario(TData& data)
{
    const QString permisos = campo(data, "PERMISOS")->AsString();
    Sesion_Inicia(campo(data, "CODIGO")->AsString(), campo(data, "NOMBRE")->AsString(), permisos);
    if (!EsSuperusuario() && permisos.size() < 229)
        Permisos[228] = Permisos[7];
    AjustesDeTexto(campo(data, "VALORESDEF")->AsString());
    General::Form_SetScale(EscalaAlCargar(Glo_ScaleM), 100);
}

void GuardarUsuario(TData& data)
{
    GeneralApollo::TApolloTable2& t = data.Usuarios;
    const db::TApolloCommitLevel nivel = t.CommitLevel();
    const bool turbo = t.TurboRead();
    const bool exclusiva = t.Exclusive();
    const bool usar2 = t.Usar2();
    bool abierta = false;
    if (!t.Active() && QFile::exists(GeneralApollo::Apollo_NombreFichero(&t))) {
        t.SetCommitLevel(db::clNormal);
        t.SetTurboRead(false);
        t.SetExclusive(false);
        t.SetUsar2(true);
        if (!t.AbreFn())
            return;
        abierta = true;
    }
    const auto restaura = [&] {
        if (!abierta)
            return;
        t.CierraSiempre();
        t.SetCommitLevel(nivel);
        t.SetTurboRead(turbo);
        t.SetExclusive(exclusiva);
        t.SetUsar2(usar2);
    };
    try {
        if (t.Active() && !General::Str_IsBlank(UsuarioActual) &&
            GeneralApollo::Apollo_Busca(&t, QStringLiteral("COD"), codigo8(UsuarioActual))) {
            int m = 100, d = 100;
            General::Form_GetScale(m, d);
            Glo_ScaleM = m;
            Glo_ScaleD = d;
            t.Edit();
            campo(data, "VALORESDEF")->SetAsString(AjustesATexto());
            t.Post();
        }
    } catch (...) {
        if (t.Active() && t.State() != db::dsBrowse)
            t.Cancel();
        restaura();
        throw;
    }
    restaura();
}

} // namespace talvex::Global
