// The stored form of a glazing-bead table: the binary record in DATOS.
#include "catalogue/junquillos/Datos_TablasJunquillos.h"

#include "catalogue/Datos_CatalogoBlobs.h"
#include "foundation/formatos/FileBinary.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Numbers.h"

#include <algorithm>
#include <cmath>

namespace talvex {

using namespace Datos;

namespace {

// Written first by escribeBlob and handed to LeeFirma with kTjVersion by leeBlob, so a change to
// either constant changes what the reader expects of records already stored.
const QString kTjFirma = QStringLiteral("TALVEX-TablaJunquillos");
constexpr int kTjVersion = 1;
constexpr int kTjMaxLenStr = 4096;

QString tjLeeTexto(TFileBinary& blob, int maxLen)
{
    QString s = blob.Read_String();
    General::AbortIf(s.size() > maxLen);
    return s;
}

QString tjLeeCodigo(TFileBinary& blob) { return tjLeeTexto(blob, TDatos_TablaJunquillos::kMaxLenCodigo); }

// Rounded to one decimal, then 0..999 (a value that is not a number fails).
double tjLeeEspesor(TFileBinary& blob)
{
    // Rounding comes before the range test, so a stored 999.04 is taken as 999.0, while 999.06
    // becomes 999.1 and is refused.
    const double v = General::Float_Round(CatalogoBlobs::LeeReal(blob), 1);
    General::AbortIf(!(v >= 0 && v <= TDatos_TablaJunquillos::kMaxEspesor));
    return v;
}

int tjLeeCount(TFileBinary& blob)
{
    const int n = blob.Read_Smallint();
    General::AbortIf(n < 0 || n > TDatos_TablaJunquillos::kMaxElementos);
    return n;
}

// What the reader would refuse, in the writer's terms.
bool tjEspesorValido(double v)
{
    // Rounds first, as tjLeeEspesor does, so both ends accept the same widths; NaN gives false
    // here as well.
    const double r = General::Float_Round(v, 1);
    return r >= 0 && r <= TDatos_TablaJunquillos::kMaxEspesor;
}

// A width the reader reads back as it is: the stored form keeps one
// decimal (what is further is a binary remainder, not a decimal).
bool tjEspesorSeLee(double v)
{
    // The tolerance is relative, with a floor of 1e-9 for values under 1: 0.1 + 0.2 differs from
    // 0.3 by about 5e-17 and passes, while 12.34 differs from 12.3 by 0.04 and fails.
    return std::fabs(v - General::Float_Round(v, 1)) <= 1e-9 * std::max(1.0, std::fabs(v));
}

// A width with the decimals it has (up to 6).
QString tjEspesorTexto(double v)
{
    int d = 0;
    // Tries one more decimal until rounding no longer changes the value: 12.34 is off by 0.34 at d
    // = 0 and by 0.04 at d = 1, and stops at d = 2.
    while (d < 6 && std::fabs(v - General::Float_Round(v, d)) > 1e-9 * std::max(1.0, std::fabs(v)))
        ++d;
    return General::Float_ToStrShort0(0, d, v);
}

// The first width of a list that does not read back as written: one with
// more than one decimal, or one that reads back as the width before it
// (the reader keeps one entry per width).  -1 when none.
template <class Lista>
int tjEspesorPerdido(const Lista& lista)
{
    for (size_t i = 0; i < lista.size(); ++i) {
        if (!tjEspesorSeLee(lista[i].Espesor))
            return int(i);
        // Catches widths that pass the first test and still merge, such as 5.0 followed by 5.0 or
        // by 5.0000000001. Only neighbours are compared, so the check counts on lists ordered by
        // width.
        if (i > 0 && General::Float_Round(lista[i].Espesor, 1) == General::Float_Round(lista[i - 1].Espesor, 1))
            return int(i);
    }
    return -1;
}

} // namespace

bool TDatos_TablaJunquillos::LoadFrom_BlobField(db::TField* Field)
{
    // leeBlob appends to the lists through the Add methods, so they must start empty; the second
    // Clear drops the members a failed read had already filled.
    Clear();
    if (CatalogoBlobs::LeeBinario(Field, fcf_UTF8, kTjMaxLenStr, [this](TFileBinary& blob) { leeBlob(blob); }))
        return true;
    Clear();
    return false;
}

// The record has no field markers: each value is known only by its position, so the reads must
// follow escribeBlob step by step, in order and in size. A value added to one method alone shifts
// what comes after it.
void TDatos_TablaJunquillos::leeBlob(TFileBinary& Blob)
{
    CatalogoBlobs::LeeFirma(Blob, kTjFirma, kTjVersion);
    Codigo = tjLeeCodigo(Blob);
    Nombre = Blob.Read_String();
    // The limits 8 and 14 are repeated in PuedeGuardarse and must change there too.
    UltUsuario = tjLeeTexto(Blob, 8);
    UltCuando = tjLeeTexto(Blob, 14);
    EspacioTotal = tjLeeEspesor(Blob);
    EspacioSilicona = tjLeeEspesor(Blob);
    EspacioJuntaExterna = tjLeeEspesor(Blob);
    EspacioJuntaFija = tjLeeEspesor(Blob);
    Esquinero = tjLeeCodigo(Blob);
    // No count is stored for these flags; their number is the size of TiposDisponibles, so
    // resizing that array changes the record's layout.
    for (bool& t : TiposDisponibles)
        t = Blob.Read_Boolean();
    using AddFn = int (TDatos_TablaJunquillos::*)(double, const QString&);
    // The lists follow one another without a name in the record, so this order must match the one
    // in escribeBlob.
    for (AddFn add : {&TDatos_TablaJunquillos::JuntasInternas_Add, &TDatos_TablaJunquillos::JunquillosRectosDeClipar_Add,
                      &TDatos_TablaJunquillos::JunquillosCurvosDeClipar_Add,
                      &TDatos_TablaJunquillos::JunquillosCurvosDeGrapa_Add}) {
        const int n = tjLeeCount(Blob);
        for (int i = 0; i < n; ++i) {
            // Read into a variable first because C++ does not fix the order in which call
            // arguments are evaluated; with both reads inside the call, the code could be read
            // before the width.
            const double e = tjLeeEspesor(Blob);
            (this->*add)(e, tjLeeCodigo(Blob));
        }
    }
    const int reductores = tjLeeCount(Blob);
    for (int i = 0; i < reductores; ++i) {
        const double e = tjLeeEspesor(Blob);
        const QString c1 = tjLeeCodigo(Blob);
        JunquillosReductores_Add(e, c1, tjLeeCodigo(Blob));
    }
    const int filas = tjLeeCount(Blob);
    for (int i = 0; i < filas; ++i) {
        const int tipo = Blob.Read_Shortint();
        const int sellado = Blob.Read_Shortint();
        // Both numbers are checked before the casts below, so no value outside these two ranges
        // reaches Items_Add.
        General::AbortIf(tipo < dejeRectoCliparH0V90 || tipo > dejeReductor);
        General::AbortIf(sellado < desGoma || sellado > desSilicona);
        const int espesor = Blob.Read_Smallint();
        General::AbortIf(espesor < 0 || espesor > kMaxEspesor);
        const QString j1 = tjLeeCodigo(Blob);
        const QString j2 = tjLeeCodigo(Blob);
        const QString junta = tjLeeCodigo(Blob);
        Items_Add(TDatosEstructura_JunquillosExt(tipo), TDatosEstructura_Sellado(sellado), espesor, j1, j2, junta,
                  tjLeeCodigo(Blob));
    }
}

namespace {

// Why a piece's width cannot be stored: more decimals than the stored form
// keeps, or the width of the piece before it once kept with one decimal.
QString motivoEspesor(const QString& Codigo, double Espesor, const QString& Anterior)
{
    // Tests in the same order as tjEspesorPerdido, so the reason matches what that function found.
    // The first entry of a list can only fail here, so an empty Anterior is never shown.
    if (!tjEspesorSeLee(Espesor))
        return QStringLiteral("el espacio %1 de \"%2\" tiene más de un decimal (los espacios se guardan con uno).")
            .arg(tjEspesorTexto(Espesor), Codigo);
    // One arg call with several texts replaces the markers in a single pass, so a code that itself
    // contains %2 is not expanded again.
    return QStringLiteral("\"%1\" y \"%2\" tendrían el mismo espacio, %3, y se guardaría uno solo.")
        .arg(Anterior, Codigo, tjEspesorTexto(General::Float_Round(Espesor, 1)));
}

} // namespace

// Applies leeBlob's limits to the members before anything is written and returns the first reason
// found, or an empty text when the table can be stored.
QString TDatos_TablaJunquillos::PuedeGuardarse() const
{
    const QString prefijo = QStringLiteral("La tabla de junquillos \"%1\" no se puede guardar: ").arg(Codigo);
    auto codigoLargo = [](const QString& c) { return c.size() > kMaxLenCodigo; };
    if (codigoLargo(Codigo) || codigoLargo(Esquinero) || UltUsuario.size() > 8 || UltCuando.size() > 14 ||
        Nombre.size() > kTjMaxLenStr)
        return prefijo + QStringLiteral("un código o un texto es demasiado largo.");
    for (double e : {EspacioTotal, EspacioSilicona, EspacioJuntaExterna, EspacioJuntaFija}) {
        // Range first, decimals second: 999.04 rounds to 999.0 and passes this test, then is
        // refused by the next one.
        if (!tjEspesorValido(e))
            return prefijo + QStringLiteral("los espacios deben estar entre 0 y 999.");
        if (!tjEspesorSeLee(e))
            return prefijo + QStringLiteral("el espacio %1 tiene más de un decimal (los espacios se guardan con uno).")
                                 .arg(tjEspesorTexto(e));
    }
    const std::vector<const std::vector<TDatos_TablaJunquillos_Junquillo>*> listas = {
        &JuntasInternas, &JunquillosRectosDeClipar, &JunquillosCurvosDeClipar, &JunquillosCurvosDeGrapa};
    for (const auto* lista : listas) {
        // This limit also keeps the count within the 16 bits escribeBlob writes it in.
        if (int(lista->size()) > kMaxElementos)
            return prefijo + QStringLiteral("una lista tiene más de 999 elementos.");
        for (const TDatos_TablaJunquillos_Junquillo& j : *lista)
            if (!tjEspesorValido(j.Espesor) || codigoLargo(j.Codigo))
                return prefijo + QStringLiteral("el junquillo o junta \"%1\" no es válido.").arg(j.Codigo);
        if (const int i = tjEspesorPerdido(*lista); i >= 0)
            return prefijo + motivoEspesor((*lista)[size_t(i)].Codigo, (*lista)[size_t(i)].Espesor,
                                           i > 0 ? (*lista)[size_t(i - 1)].Codigo : QString());
    }
    if (int(JunquillosReductores.size()) > kMaxElementos)
        return prefijo + QStringLiteral("una lista tiene más de 999 elementos.");
    for (const TDatos_TablaJunquillos_Junquillo2& r : JunquillosReductores)
        if (!tjEspesorValido(r.Espesor) || codigoLargo(r.Codigo1) || codigoLargo(r.Codigo2))
            return prefijo + QStringLiteral("el reductor \"%1\" no es válido.").arg(r.Codigo1);
    if (const int i = tjEspesorPerdido(JunquillosReductores); i >= 0)
        return prefijo + motivoEspesor(JunquillosReductores[size_t(i)].Codigo1, JunquillosReductores[size_t(i)].Espesor,
                                       i > 0 ? JunquillosReductores[size_t(i - 1)].Codigo1 : QString());
    if (int(Items.size()) > kMaxElementos)
        return prefijo + QStringLiteral("tiene más de 999 elementos.");
    for (const TDatos_TablaJunquillos_Item& i : Items)
        if (i.TipoJunquillo < dejeRectoCliparH0V90 || i.TipoJunquillo > dejeReductor || i.TipoSellado < desGoma ||
            i.TipoSellado > desSilicona || i.Espesor < 0 || i.Espesor > kMaxEspesor || codigoLargo(i.Junquillo1) ||
            codigoLargo(i.Junquillo2) || codigoLargo(i.JuntaInterna) || codigoLargo(i.Esquinero))
            return prefijo + QStringLiteral("el elemento de %1 mm del junquillo \"%2\" no es válido.")
                                 .arg(i.Espesor)
                                 .arg(i.Junquillo1);
    return {};
}

bool TDatos_TablaJunquillos::SaveTo_BlobField(db::TField* Field) const
{
    // On refusal the field is not written; a caller that wants the reason asks PuedeGuardarse.
    if (!PuedeGuardarse().isEmpty())
        return false;
    return CatalogoBlobs::GuardaBinario(Field, fcf_UTF8, [this](TFileBinary& blob) { escribeBlob(blob); });
}

// Counts on PuedeGuardarse having passed: the casts to qint16 below have no check of their own.
void TDatos_TablaJunquillos::escribeBlob(TFileBinary& Blob) const
{
    Blob.Write_String(kTjFirma);
    Blob.Write_Shortint(kTjVersion);
    Blob.Write_String(Codigo);
    Blob.Write_String(Nombre);
    Blob.Write_String(UltUsuario);
    Blob.Write_String(UltCuando);
    // Widths as the reader takes them, one decimal (PuedeGuardarse has
    // refused any that would change or merge).
    const auto ancho = [&Blob](double e) { Blob.Write_Double(General::Float_Round(e, 1)); };
    for (double e : {EspacioTotal, EspacioSilicona, EspacioJuntaExterna, EspacioJuntaFija})
        ancho(e);
    Blob.Write_String(Esquinero);
    for (bool t : TiposDisponibles)
        Blob.Write_Boolean(t);
    // Each list goes out as its count and then its width and code pairs, which is how leeBlob
    // knows where one list ends and the next starts.
    for (const auto* lista : {&JuntasInternas, &JunquillosRectosDeClipar, &JunquillosCurvosDeClipar,
                              &JunquillosCurvosDeGrapa}) {
        Blob.Write_Smallint(qint16(lista->size()));
        for (const TDatos_TablaJunquillos_Junquillo& j : *lista) {
            ancho(j.Espesor);
            Blob.Write_String(j.Codigo);
        }
    }
    Blob.Write_Smallint(qint16(JunquillosReductores.size()));
    for (const TDatos_TablaJunquillos_Junquillo2& r : JunquillosReductores) {
        ancho(r.Espesor);
        Blob.Write_String(r.Codigo1);
        Blob.Write_String(r.Codigo2);
    }
    Blob.Write_Smallint(qint16(Items.size()));
    for (const TDatos_TablaJunquillos_Item& i : Items) {
        Blob.Write_Shortint(i.TipoJunquillo);
        Blob.Write_Shortint(i.TipoSellado);
        Blob.Write_Smallint(qint16(i.Espesor));
        Blob.Write_String(i.Junquillo1);
        Blob.Write_String(i.Junquillo2);
        Blob.Write_String(i.JuntaInterna);
        Blob.Write_String(i.Esquinero);
    }
}

} // namespace talvex
