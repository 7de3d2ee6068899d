/*
 * Gathers the conventions shared around the program's data: its folders, the writing of document
 * numbers and record keys, the tables of each journal and the names of records in messages. The
 * keys build on each other, number, then header, then line, so a width changed in one moves the
 * rest. The journal functions hand out members of the global Data module and give nullptr while
 * there is none. The drawing record is a plain byte sequence, so its reader and writer must keep
 * the same field order.
 */
#include "store/Global_Carpetas.h"
#include "store/StoreText.h"

#include "foundation/formatos/FileBinary.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/General_Files.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Paths.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Cp1252.h"
#include "platform/base/Exceptions.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/xbase/RecordView.h"
#include "store/Data.h"
#include "store/Datos_Configuracion.h"

#include <QCoreApplication>

#include <cmath>
#include <QDateTime>

#include <optional>

namespace talvex::Global {

namespace {

QString subcarpeta(const char* nombre)
{
    return General::Folder_AddBackslash(CarpetaPrograma() + QLatin1String(nombre));
}

// The setting is chosen by a pointer to member. While no configuration is loaded, the path is
// resolved just as an empty setting would be.
QString configurada(QString Datos_Configuracion::TDatos_Configuracion::*campo)
{
    const auto* cfg = Datos_Configuracion::Configuracion.get();
    return General::Folder_Resolve(cfg ? cfg->*campo : QString(), CarpetaPrograma());
}

using store_text::todoDigitos;

// A part of a document number read as an integer (blanks and dots ignored,
// 0 when it is not a number); none when its value does not fit Ancho digits,
// however many digits it has (a negative value never fits).
std::optional<int> parteNumero(const QString& Parte, int Ancho)
{
    const QString t = General::Str_RemoveSpacesAndDots(Parte);
    const bool signo = !t.isEmpty() && (t[0] == u'-' || t[0] == u'+');
    const QString cifras = t.mid(signo ? 1 : 0);
    if (!todoDigitos(cifras))
        return 0;
    // Leading zeros are skipped before counting, but the last digit stays so that "0000" still
    // gives 0. With Ancho 4, "000123" counts as 3 digits and passes, while "12345" is refused.
    // Counting first also keeps a long text from overflowing toInt.
    qsizetype i = 0;
    while (i < cifras.size() - 1 && cifras[i] == u'0')
        ++i;
    if (cifras.size() - i > Ancho)
        return std::nullopt;
    const int valor = cifras.mid(i).toInt();
    if (t[0] == u'-' && valor != 0)
        return std::nullopt;
    return valor;
}

bool esReservado(QChar c)
{
    return QStringLiteral("\\/:*?\"<>|.").contains(c);
}

// Gives nullptr for a missing or closed table and for a DIBINFO that is absent or no blob.
db::TField* campoDibInfo(const db::TDataSet* tabla)
{
    if (!tabla || !tabla->Active())
        return nullptr;
    db::TField* f = tabla->FindField(QStringLiteral("DIBINFO"));
    return GeneralTable::TablaCampo_EsBlob(f) ? f : nullptr;
}

// A NaN fails the comparisons too, so it is refused like a negative value.
bool medidaValida(double v)
{
    return v >= 0 && v <= 1000;
}

} // namespace

QString CarpetaPrograma()
{
    return General::Folder_AddBackslash(General::Folder_Exe());
}

QString CarpetaDatos()
{
    return CarpetaPrograma();
}

QString CarpetaListados() { return subcarpeta("Listados"); }
QString CarpetaLogs() { return subcarpeta("Logs"); }
QString CarpetaTemp() { return subcarpeta("Temp"); }
QString CarpetaActualizaciones() { return subcarpeta("Actualizaciones"); }

QString CarpetaImgLogos() { return configurada(&Datos_Configuracion::TDatos_Configuracion::Folder_ImgLogos); }
QString CarpetaDibPerfiles() { return configurada(&Datos_Configuracion::TDatos_Configuracion::Folder_DibPerfiles); }
QString CarpetaImgAccesorios() { return configurada(&Datos_Configuracion::TDatos_Configuracion::Folder_ImgAccesorios); }

void FicheroTemporalDwg(QString& Nombre)
{
    const QString carpeta = CarpetaTemp();
    // The folder has to exist first, because the temporary file is created in it at once.
    General::Folder_Force(carpeta);
    Nombre = General::File_TempName(carpeta, QStringLiteral(".DWG"), QStringLiteral("TMP_"), true);
}

// Rewriting and answer are separate: "2026/7" becomes "2026/00007" and gives True, "26/7" becomes
// "0026/00007" but gives False for its two-digit year. A text without "/" leaves both parts empty
// and turns into "0000/00000" with False.
bool NumeroDocumento_Normaliza(QString& Numero)
{
    const qsizetype barra = Numero.indexOf(u'/');
    QString izquierda, derecha;
    if (barra >= 0) {
        izquierda = General::Str_Trim(Numero.left(barra));
        derecha = General::Str_Trim(Numero.mid(barra + 1));
    }
    // A number that does not fit is refused rather than stored as asterisks
    // (or as 0, which a value beyond an integer would read as).
    const std::optional<int> anyo = parteNumero(izquierda, 4);
    const std::optional<int> secuencia = parteNumero(derecha, 5);
    if (!anyo || !secuencia)
        return false;
    // The test looks at the parts as typed: "2.026/7" is read as 2026 and 7 and rewritten, yet its
    // dot makes the answer False.
    const bool ok = barra >= 0 && todoDigitos(izquierda) && izquierda.size() == 4 && todoDigitos(derecha);
    Numero = General::Int_ToStrZeros(*anyo, 4) + u'/' + General::Int_ToStrZeros(*secuencia, 5);
    return ok;
}

// A complete number such as "2026/00002" fills the 10 characters exactly. Padding or cutting any
// other keeps what follows it in the longer keys at a fixed position.
QString Diario_ClaveNumero(const QString& Numero)
{
    return General::Str_PadRight(Numero.left(10), 10);
}

// Version counts for dd_Presupuestos alone: 2 more characters make that key 12 long, against 10
// for the other journals.
QString Diario_ClaveCabecera(const QString& Numero, int Version, Datos::TDatosDiario Diario)
{
    QString clave = Diario_ClaveNumero(Numero);
    if (Diario == Datos::dd_Presupuestos)
        clave += General::Int_ToStrRight(Version, 2);
    return clave;
}

// The line number adds 4 characters: 10 + 2 + 4 = 16 for dd_Presupuestos, 10 + 4 = 14 for the
// rest. The header key is thus the start of each of its line keys.
QString Diario_ClaveLinea(const QString& Numero, int Version, int Linea, Datos::TDatosDiario Diario)
{
    return Diario_ClaveCabecera(Numero, Version, Diario) + General::Int_ToStrRight(Linea, 4);
}

QString Diario_NumeroYVersion(const QString& Numero, int Version)
{
    return Version == 0 ? Numero : Numero + u'.' + QString::number(Version);
}

namespace {

// Member of the data module for each journal kind 1..4.
template <class T> T* porDiario(Datos::TDatosDiario diario, T TData::*pre, T TData::*ped, T TData::*alb, T TData::*fac)
{
    // The result points into the Data module, which keeps ownership, so it must not be used after
    // that module is gone.
    if (!Data)
        return nullptr;
    switch (diario) {
    case Datos::dd_Presupuestos: return &(Data->*pre);
    case Datos::dd_Pedidos: return &(Data->*ped);
    case Datos::dd_Albaranes: return &(Data->*alb);
    case Datos::dd_Facturas: return &(Data->*fac);
    default: return nullptr;
    }
}

} // namespace

GeneralApollo::TApolloTable2* Diario_TablaCabecera(Datos::TDatosDiario D)
{
    return porDiario(D, &TData::Presupue, &TData::Pedidos, &TData::Albarane, &TData::Facturas);
}

GeneralApollo::TApolloTable2* Diario_TablaLineas(Datos::TDatosDiario D)
{
    return porDiario(D, &TData::Presupu1, &TData::Pedidos1, &TData::Albaran1, &TData::Factura1);
}

db::TApolloTable* Diario_TablaCabeceraAux(Datos::TDatosDiario D)
{
    return porDiario(D, &TData::PresupueAUX, &TData::PedidosAUX, &TData::AlbaraneAUX, &TData::FacturasAUX);
}

db::TApolloTable* Diario_TablaLineasAux(Datos::TDatosDiario D)
{
    return porDiario(D, &TData::Presupu1AUX, &TData::Pedidos1AUX, &TData::Albaran1AUX, &TData::Factura1AUX);
}

db::TDataSource* Diario_DataSourceCabecera(Datos::TDatosDiario D)
{
    return porDiario(D, &TData::PresupueDS, &TData::PedidosDS, &TData::AlbaraneDS, &TData::FacturasDS);
}

db::TDataSource* Diario_DataSourceLineas(Datos::TDatosDiario D)
{
    return porDiario(D, &TData::Presupu1DS, &TData::Pedidos1DS, &TData::Albaran1DS, &TData::Factura1DS);
}

TNombreRegistro Diario_NombreRegistro(db::TDataSet* Tabla)
{
    static const char* const kNombres[] = {"Presupuestos", "Pedidos", "Albaranes", "Facturas"};
    const auto campo = [Tabla](const char* c) { return GeneralTable::TablaCampo_GetAsString(Tabla, QLatin1String(c) + u'?', {}); };
    for (int d = Datos::dd_Presupuestos; d <= Datos::dd_Facturas; ++d) {
        const auto diario = Datos::TDatosDiario(d);
        // Without a Data module the journal tables are nullptr, so a null Tabla would match the
        // first kind if it were not tested here.
        const bool cabecera = Tabla && (Tabla == Diario_TablaCabecera(diario) || Tabla == Diario_TablaCabeceraAux(diario));
        const bool lineas = Tabla && (Tabla == Diario_TablaLineas(diario) || Tabla == Diario_TablaLineasAux(diario));
        if (!cabecera && !lineas)
            continue;
        const int version = diario == Datos::dd_Presupuestos
                                ? GeneralTable::TablaCampo_GetAsInteger(Tabla, QStringLiteral("VERSION?"), 0)
                                : 0;
        TNombreRegistro r{QLatin1String(kNombres[d - 1]), Diario_NumeroYVersion(campo("NUMERO").trimmed(), version)};
        if (lineas) {
            r.Nombre += QStringLiteral(" - lineas");
            r.Detalle += QStringLiteral(" linea ") + campo("LINEA").trimmed();
        }
        return r;
    }
    auto* t = dynamic_cast<db::TApolloTable*>(Tabla);
    return {t ? t->TableName() : QString(), campo("NUMERO").trimmed()};
}

QString Diario_NombreRegistroLeido(const QString& FileName, const xbase::RecordView& Registro)
{
    static const char* const kNombres[] = {"Presupuestos", "Pedidos", "Albaranes", "Facturas"};
    static const char* const kFicheros[][2] = {{"PRESUPUE.DBF", "PRESUPU1.DBF"},
                                               {"PEDIDOS.DBF", "PEDIDOS1.DBF"},
                                               {"ALBARANE.DBF", "ALBARAN1.DBF"},
                                               {"FACTURAS.DBF", "FACTURA1.DBF"}};
    const auto campo = [&](const char* c) {
        const int i = Registro.fieldIndex(QLatin1String(c));
        return i < 0 ? QString() : Cp1252::decode(Registro.rawField(i)).trimmed();
    };
    for (int d = 0; d < 4; ++d)
        for (int l = 0; l < 2; ++l) {
            if (FileName.compare(QLatin1String(kFicheros[d][l]), Qt::CaseInsensitive) != 0)
                continue;
            QString r = QLatin1String(kNombres[d]) + (l ? QStringLiteral(" - lineas ") : QStringLiteral(" ")) +
                        Diario_NumeroYVersion(campo("NUMERO"), d == 0 ? campo("VERSION").toInt() : 0);
            if (l)
                r += QStringLiteral(" linea ") + campo("LINEA");
            return r;
        }
    return {};
}

void Diario_EditReintentando(db::TDataSet* Tabla)
{
    const TNombreRegistro n = Diario_NombreRegistro(Tabla);
    GeneralTable::Tabla_EditReintentando(Tabla, n.Nombre, n.Detalle);
}

void Diario_BorraReintentando(db::TDataSet* Tabla)
{
    const TNombreRegistro n = Diario_NombreRegistro(Tabla);
    GeneralTable::Tabla_BorraReintentando(Tabla, n.Nombre, n.Detalle);
}

void Diario_Relee(db::TDataSet* Tabla)
{
    const TNombreRegistro n = Diario_NombreRegistro(Tabla);
    GeneralTable::Tabla_Relee(Tabla, n.Nombre, n.Detalle);
}

// The stamp has 14 digits with the largest unit first, so comparing two stamps as text puts them
// in order of time.
void FechaHoraASello(General::TDateTime FechaHora, QString& Sello)
{
    Sello.clear();
    if (FechaHora == 0)
        return;
    Sello = General::DateTime_ToQDateTime(FechaHora).toString(QStringLiteral("yyyyMMddHHmmss"));
}

QString SelloAhora()
{
    QString sello;
    FechaHoraASello(General::DateTime_FromQDateTime(QDateTime::currentDateTime()), sello);
    return sello;
}

// The positions match what FechaHoraASello writes. The length is not checked: a stamp of 8
// characters leaves the time as two bare colons. Sello and Texto must be different strings, since
// Texto is cleared first.
void SelloATexto(const QString& Sello, QString& Texto)
{
    Texto.clear();
    if (Sello.isEmpty())
        return;
    Texto = Sello.mid(6, 2) + u'/' + Sello.mid(4, 2) + u'/' + Sello.mid(0, 4) + u' ' + Sello.mid(8, 2) + u':'
            + Sello.mid(10, 2) + u':' + Sello.mid(12, 2);
}

// With "-" as Caracter, "A/B.1" becomes "A-B-1". The full stop is replaced too, so an extension
// has to be added after the call.
void NombreFicheroValido(const QString& Texto, QChar Caracter, QString& Resultado)
{
    // A substitute that is itself reserved would put back what the loop takes out, hence the
    // underscore.
    const QChar sustituto = esReservado(Caracter) || Caracter.unicode() < 32 ? QChar(u'_') : Caracter;
    QString r;
    r.reserve(Texto.size());
    for (const QChar c : Texto) {
        if (c.unicode() < 32 || c.unicode() == 127)
            continue;
        r += esReservado(c) ? sustituto : c;
    }
    Resultado = r;
}

bool ParametroActualizar(const QStringList& Parametros)
{
    return Parametros.size() == 1 && General::Str_Upper(Parametros.first()) == QLatin1String("ACTUALIZAR");
}

bool ParametroActualizar()
{
    return ParametroActualizar(QCoreApplication::arguments().mid(1));
}

// Reads in the order InfoDibujo_Guarda writes: 4 doubles, 1 byte, 2 doubles and 4 doubles, so 32 +
// 1 + 16 + 32 = 81 bytes. Values are checked as they arrive, and a talvex::Exception on the way
// gives False. Info may then be partly filled, so use it only after True.
bool InfoDibujo_Lee(TInfoDibujo& Info, const db::TDataSet* Tabla)
{
    db::TField* campo = campoDibInfo(Tabla);
    if (!campo)
        return false;
    try {
        TFileBinary f;
        f.LoadFrom_BlobField(campo, 0);
        auto medida = [&](double& v) {
            v = f.Read_Double();
            General::AbortIf(!medidaValida(v));
        };
        // The origin may be anywhere, but a number.
        auto origen = [&](double& v) {
            v = f.Read_Double();
            General::AbortIf(!std::isfinite(v));
        };
        origen(Info.OriginalExtents.x);
        origen(Info.OriginalExtents.y);
        medida(Info.OriginalExtents.w);
        medida(Info.OriginalExtents.h);
        Info.Rotated.Rotation = TDwgRotation(f.Read_Shortint());
        medida(Info.Rotated.w);
        medida(Info.Rotated.h);
        Info.VirtualExtents.x = f.Read_Double();
        General::AbortIf(Info.VirtualExtents.x != 0);
        Info.VirtualExtents.y = f.Read_Double();
        General::AbortIf(Info.VirtualExtents.y != 0);
        medida(Info.VirtualExtents.w);
        medida(Info.VirtualExtents.h);
        return true;
    } catch (const talvex::Exception&) {
        return false;
    }
}

// The values are written unchecked. For InfoDibujo_Lee to accept them back, the sizes must lie
// within 0 and 1000, the original origin must be finite and the virtual one 0. An exception here
// reaches the caller.
bool InfoDibujo_Guarda(const TInfoDibujo& Info, const db::TDataSet* Tabla)
{
    db::TField* campo = campoDibInfo(Tabla);
    if (!campo)
        return false;
    TFileBinary f;
    for (const double v : {Info.OriginalExtents.x, Info.OriginalExtents.y, Info.OriginalExtents.w, Info.OriginalExtents.h})
        f.Write_Double(v);
    f.Write_Shortint(qint8(Info.Rotated.Rotation));
    f.Write_Double(Info.Rotated.w);
    f.Write_Double(Info.Rotated.h);
    for (const double v : {Info.VirtualExtents.x, Info.VirtualExtents.y, Info.VirtualExtents.w, Info.VirtualExtents.h})
        f.Write_Double(v);
    f.SaveTo_BlobField(campo);
    return true;
}

void InfoDibujo_SinEfecto(TInfoDibujo& Info)
{
    (void)Info;
}

} // namespace talvex::Global
