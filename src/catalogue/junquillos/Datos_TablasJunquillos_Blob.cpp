// The stored form of a glazing-bead table: the binary record in DATOS.
#include "catalogue/junquillos/Datos_TablasJunquillos.h"

#include "catalogue/Datos_CatalogoBlobs.h"
#include "foundation/formatos/FileBinary.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Numbers.h"

namespace talvex {

using namespace Datos;

namespace {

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
    const double r = General::Float_Round(v, 1);
    return r >= 0 && r <= TDatos_TablaJunquillos::kMaxEspesor;
}

} // namespace

bool TDatos_TablaJunquillos::LoadFrom_BlobField(db::TField* Field)
{
    Clear();
    if (CatalogoBlobs::LeeBinario(Field, fcf_UTF8, kTjMaxLenStr, [this](TFileBinary& blob) { leeBlob(blob); }))
        return true;
    Clear();
    return false;
}

void TDatos_TablaJunquillos::leeBlob(TFileBinary& Blob)
{
    CatalogoBlobs::LeeFirma(Blob, kTjFirma, kTjVersion);
    Codigo = tjLeeCodigo(Blob);
    Nombre = Blob.Read_String();
    UltUsuario = tjLeeTexto(Blob, 8);
    UltCuando = tjLeeTexto(Blob, 14);
    EspacioTotal = tjLeeEspesor(Blob);
    EspacioSilicona = tjLeeEspesor(Blob);
    EspacioJuntaExterna = tjLeeEspesor(Blob);
    EspacioJuntaFija = tjLeeEspesor(Blob);
    Esquinero = tjLeeCodigo(Blob);
    for (bool& t : TiposDisponibles)
        t = Blob.Read_Boolean();
    using AddFn = int (TDatos_TablaJunquillos::*)(double, const QString&);
    for (AddFn add : {&TDatos_TablaJunquillos::JuntasInternas_Add, &TDatos_TablaJunquillos::JunquillosRectosDeClipar_Add,
                      &TDatos_TablaJunquillos::JunquillosCurvosDeClipar_Add,
                      &TDatos_TablaJunquillos::JunquillosCurvosDeGrapa_Add}) {
        const int n = tjLeeCount(Blob);
        for (int i = 0; i < n; ++i) {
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

QString TDatos_TablaJunquillos::PuedeGuardarse() const
{
    const QString prefijo = QStringLiteral("La tabla de junquillos \"%1\" no se puede guardar: ").arg(Codigo);
    auto codigoLargo = [](const QString& c) { return c.size() > kMaxLenCodigo; };
    if (codigoLargo(Codigo) || codigoLargo(Esquinero) || UltUsuario.size() > 8 || UltCuando.size() > 14 ||
        Nombre.size() > kTjMaxLenStr)
        return prefijo + QStringLiteral("un código o un texto es demasiado largo.");
    for (double e : {EspacioTotal, EspacioSilicona, EspacioJuntaExterna, EspacioJuntaFija})
        if (!tjEspesorValido(e))
            return prefijo + QStringLiteral("los espacios deben estar entre 0 y 999.");
    const std::vector<const std::vector<TDatos_TablaJunquillos_Junquillo>*> listas = {
        &JuntasInternas, &JunquillosRectosDeClipar, &JunquillosCurvosDeClipar, &JunquillosCurvosDeGrapa};
    for (const auto* lista : listas) {
        if (int(lista->size()) > kMaxElementos)
            return prefijo + QStringLiteral("una lista tiene más de 999 elementos.");
        for (const TDatos_TablaJunquillos_Junquillo& j : *lista)
            if (!tjEspesorValido(j.Espesor) || codigoLargo(j.Codigo))
                return prefijo + QStringLiteral("el junquillo o junta \"%1\" no es válido.").arg(j.Codigo);
    }
    if (int(JunquillosReductores.size()) > kMaxElementos)
        return prefijo + QStringLiteral("una lista tiene más de 999 elementos.");
    for (const TDatos_TablaJunquillos_Junquillo2& r : JunquillosReductores)
        if (!tjEspesorValido(r.Espesor) || codigoLargo(r.Codigo1) || codigoLargo(r.Codigo2))
            return prefijo + QStringLiteral("el reductor \"%1\" no es válido.").arg(r.Codigo1);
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
    if (!PuedeGuardarse().isEmpty())
        return false;
    return CatalogoBlobs::GuardaBinario(Field, fcf_UTF8, [this](TFileBinary& blob) { escribeBlob(blob); });
}

void TDatos_TablaJunquillos::escribeBlob(TFileBinary& Blob) const
{
    Blob.Write_String(kTjFirma);
    Blob.Write_Shortint(kTjVersion);
    Blob.Write_String(Codigo);
    Blob.Write_String(Nombre);
    Blob.Write_String(UltUsuario);
    Blob.Write_String(UltCuando);
    for (double e : {EspacioTotal, EspacioSilicona, EspacioJuntaExterna, EspacioJuntaFija})
        Blob.Write_Double(e);
    Blob.Write_String(Esquinero);
    for (bool t : TiposDisponibles)
        Blob.Write_Boolean(t);
    for (const auto* lista : {&JuntasInternas, &JunquillosRectosDeClipar, &JunquillosCurvosDeClipar,
                              &JunquillosCurvosDeGrapa}) {
        Blob.Write_Smallint(qint16(lista->size()));
        for (const TDatos_TablaJunquillos_Junquillo& j : *lista) {
            Blob.Write_Double(j.Espesor);
            Blob.Write_String(j.Codigo);
        }
    }
    Blob.Write_Smallint(qint16(JunquillosReductores.size()));
    for (const TDatos_TablaJunquillos_Junquillo2& r : JunquillosReductores) {
        Blob.Write_Double(r.Espesor);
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
