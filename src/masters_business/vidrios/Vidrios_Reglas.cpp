#include "masters_business/vidrios/Vidrios_Reglas.h"

#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Typed.h"
#include "masters_common/Maestro_Reglas.h"
#include "store/Filtros.h"

#include <algorithm>
#include <cmath>

namespace talvex {

namespace {

constexpr int kAnchoCodigo = 13;
constexpr double kMaxTramo = 999.999;
// Both numbers of a step: from 0 to 999,999, kept with 3 decimals.
constexpr TVidrios_Rango kRangoTramo{0, kMaxTramo, 3};

const char* const kHintMultiplos =
    "Son los metros lineales que se usan como múltiplo lateral a la hora de calcular la medida (en m)";

using Global::fm_Cuantos;
using Global::fm_Proveedores;
using Global::fm_Reagrupamientos;

} // namespace

const std::array<TVidrios_ValorDef, kVidriosValores>& Vidrios_Valores()
{
    static const std::array<TVidrios_ValorDef, kVidriosValores> valores = {{
        {vva_Proveedor, "Proveedor", vti_Codigo, 9, 0, 0, fm_Proveedores, true, true, false, "Proveedor",
         "Es el código del proveedor que nos lo suministra", "Proveedor", "Proveedor", nullptr},
        {vva_Reagrupamiento, "Reagrupamiento", vti_Codigo, 4, 0, 0, fm_Reagrupamientos, false, false, false,
         "Reagrupam.", "Es el código del epígrafe o reagrupamiento en que saldra desglosado en el presupuesto",
         "Reagrupamiento", "Reagrupam.", nullptr},
        {vva_EspesorTotal, "EspesorTotal", vti_Entero, 3, 0, 999, fm_Cuantos, false, false, false, "Espesor (mm)",
         "Es el espesor total (en mm)", "Espesor (mm)", "Espesor", nullptr},
        {vva_EspesorVidrio, "EspesorVidrio", vti_Entero, 3, 0, 999, fm_Cuantos, false, false, false,
         "Espesor vid. (mm)", "Es el espesor de solamente la parte de vidrio (en mm)", "Espesor vidrio (mm)",
         "Espesor vidrio", nullptr},
        {vva_Peso, "Peso", vti_Real, 9, 0, 999.999, fm_Cuantos, false, false, false, "Peso (Kg/m²)",
         "Es el peso que tiene (en Kg/m²)", "Peso (Kg/m²)", "Peso", nullptr},
        {vva_Transmitancia, "Transmitancia", vti_Real, 9, 0, 99.999, fm_Cuantos, false, false, false,
         "Transmit. (W/m²K)", "Es la transmitancia térmica en tiene (en W/m²K)", "Transmit. (W/m²K)",
         "Transmitancia", nullptr},
        {vva_Coste_M2, "Coste_M2", vti_Real, 9, 0, Datos_Vidrio_Tramos::kCosteMaximo, fm_Cuantos, false, false, true, "Base (€/m²)",
         "Es el coste del m² (en €/m²)", "Base (€/m²)", "Base", nullptr},
        {vva_Coste_M2_Minimo, "Coste_M2_Minimo", vti_Real, 9, 0, 99.999, fm_Cuantos, false, false, false,
         "M² mínimo (m²)", "Son los m² mínimos que se cobran (en m²)", "M² mínimo (m²)", "M² mínimo", nullptr},
        {vva_Coste_M2_MultiplosHor, "Coste_M2_MultiplosHor", vti_Real, 9, 0, 9.999, fm_Cuantos, false, false, false,
         "M² múltiplos horiz. (m)", kHintMultiplos, "M² múltiplos hor.(m)", "M² múltiplos hor.", nullptr},
        {vva_Coste_M2_MultiplosVer, "Coste_M2_MultiplosVer", vti_Real, 9, 0, 9.999, fm_Cuantos, false, false, false,
         "Vert.", kHintMultiplos, "M² múltiplos ver.(m)", "M² múltiplos ver.", nullptr},
        {vva_Coste_RecargoEnergetico, "Coste_RecargoEnergetico", vti_Real, 9, 0, Datos_Vidrio_Tramos::kCosteMaximo, fm_Cuantos, false, false,
         true, "Recargo ener.(€/Kg)", "Es el recargo energético por peso que se añade al coste/m² (en €/Kg)",
         "Recargo ener.(€/Kg)", "Recargo ener.", nullptr},
        {vva_Coste_M_Pulido, "Coste_M_Pulido", vti_Real, 9, 0, Datos_Vidrio_Tramos::kCosteMaximo, fm_Cuantos, false, false, true,
         "Canto pulido (€/m)",
         "Es el coste por metro de perímetro que se cobra por tener cantos pulidos (en €/m)", "Canto pulido (€/m)",
         "Canto pulido", "Nota: solo se cobra el pulido de cantos, si en el presupuesto lo marcamos así."},
        {vva_Coste_M_Biselado, "Coste_M_Biselado", vti_Real, 9, 0, Datos_Vidrio_Tramos::kCosteMaximo, fm_Cuantos, false, false, true,
         "Canto bisel. (€/m)",
         "Es el coste por metro de perímetro que se cobra por tener cantos biselados (en €/m)", "Canto bisel. (€/m)",
         "Canto biselado", "Nota: solo se cobra el biselado de cantos, si en el presupuesto lo marcamos así."},
        {vva_Coste_M_Intercalario, "Coste_M_Intercalario", vti_Real, 9, 0, Datos_Vidrio_Tramos::kCosteMaximo, fm_Cuantos, false, false, true,
         "Perfil intercal. (€/m)",
         "Es el coste por metro de perímetro que se cobra por tener perfil intercalario (en €/m)",
         "Perfil intercal. (€/m)", "Perfil intercal.",
         "Nota: solo se cobra el perfil intercalario, si en el presupuesto lo marcamos así."},
        {vva_Coste_M_IntercalarioUds, "Coste_M_IntercalarioUds", vti_Entero, 1, 0, 9, fm_Cuantos, false, false, false,
         "Unidades p.int.", "Son cuantos perfiles intercalarios lleva el vidrio (0, 1, o 2)", "Uds. intercalario",
         "Uds. intercalario", nullptr},
    }};
    return valores;
}

const TVidrios_ValorDef& Vidrios_Valor(TVidrios_Valor Valor)
{
    return Vidrios_Valores().at(size_t(Valor));
}

const TVidrios_ValorDef& Vidrios_Familia()
{
    // Not one of the values a family fixes: its Valor is never read.
    static const TVidrios_ValorDef familia = {vva_Proveedor, "Familia", vti_Codigo, kAnchoCodigo, 0, 0,
                                              Global::fm_VidriosFam, false, false, false, "Familia",
                                              "Es el código de la familia a que pertenece", "Familia", "Familia",
                                              nullptr};
    return familia;
}

TVidrios_Rango Vidrios_Rango(const TVidrios_ValorDef& Def, int Como)
{
    if (Def.Tipo == vti_Entero)
        return {Def.Min, Def.Max, 0};
    if (Def.ConModo && Como == 1)
        return {-Def.Max, Def.Max, 3};
    // A percentage is kept with 2 decimals: its bounds are numbers it holds.
    if (Def.ConModo && Como == 2)
        return {-999.99, 999.99, 2};
    return {Def.Min, Def.Max, 3};
}

bool Vidrios_LeeNumero(const QString& Texto, const TVidrios_Rango& Rango, bool Entero, double& Valor)
{
    double v = 0;
    if (!Maestro_LeeNumero(Texto, v))
        return false;
    if (Entero && v != std::floor(v))
        return false;
    // The range holds for the number as typed and as it is kept.
    const double r = General::Float_Round(v, Rango.Decimales);
    if (v < Rango.Min || v > Rango.Max || r < Rango.Min || r > Rango.Max)
        return false;
    Valor = r;
    return true;
}

QString Vidrios_MotivoNumero(const QString& Etiqueta, const QString& Texto, const TVidrios_Rango& Rango, bool Entero)
{
    double v = 0;
    if (Vidrios_LeeNumero(Texto, Rango, Entero, v))
        return {};
    if (!Maestro_LeeNumero(Texto, v) || (Entero && v != std::floor(v)))
        return General::Motivo_NoEsNumero(Etiqueta, Texto, Entero);
    return General::Motivo_FueraDeRango(Etiqueta, Rango.Min, Rango.Max, Rango.Decimales);
}

bool Vidrios_LeeCodigo(const QString& Texto, const TVidrios_ValorDef& Def, QString& Codigo)
{
    const QString c = General::Str_Trim(Texto);
    if (c.size() > Def.Largo)
        return false;
    Codigo = Maestro_CodigoReferencia(c, Def.Largo, Def.CerosIzquierda);
    return true;
}

const QStringList& Vidrios_Indices()
{
    static const QStringList indices = {QStringLiteral("COD;Vidrio"), QStringLiteral("NOM;Nombre"),
                                        QStringLiteral("FAMCOD;Familia+vidrio"),
                                        QStringLiteral("FAMNOM;Familia+nombre")};
    return indices;
}

const QStringList& Vidrios_IndicesFamilia()
{
    static const QStringList indices = {QStringLiteral("FAMCOD;Vidrio"), QStringLiteral("FAMNOM;Nombre")};
    return indices;
}

TFichero_Vidrios_FamiliaEtos Vidrios_ListaFamilias(const TFichero_Vidrios_FamiliaEtos& Familias)
{
    TFichero_Vidrios_FamiliaEtos lista = {{QStringLiteral("<Todos>"), QStringLiteral("Todos los vidrios")},
                                          {QStringLiteral("<Sin familia>"),
                                           QStringLiteral("Vidrios sin familia especificada")}};
    lista.insert(lista.end(), Familias.begin(), Familias.end());
    return lista;
}

bool Vidrios_HayFamilias(const TFichero_Vidrios_FamiliaEtos& Lista)
{
    return Lista.size() > 2;
}

QString Vidrios_TextoFamilia(const TFichero_Vidrios_FamiliaEto& Entrada)
{
    return Entrada.Codigo.isEmpty() ? Entrada.Nombre : Entrada.Codigo;
}

TVidrios_Filtro Vidrios_FiltroFamilia(const TFichero_Vidrios_FamiliaEtos& Lista, int N, int Orden)
{
    TVidrios_Filtro f;
    if (N <= 0 || N >= int(Lista.size())) {
        f.Indices = Vidrios_Indices();
        f.Orden = std::clamp(Orden, 0, int(f.Indices.size()) - 1);
        return f;
    }
    f.Indices = Vidrios_IndicesFamilia();
    f.Orden = Orden == 2 ? 0 : Orden == 3 ? 1 : std::clamp(Orden, 0, 1);
    const TFichero_Vidrios_FamiliaEto& e = Lista[size_t(N)];
    f.Rango = Global::ClaveCodigo(N == 1 ? QString() : e.Codigo, kAnchoCodigo);
    f.Sufijo = QStringLiteral("solo familia ") + e.Codigo;
    return f;
}

bool Vidrios_PesoDeEspesor(int EspesorVidrio, int& Ultimo, double& Peso)
{
    if (EspesorVidrio == Ultimo)
        return false;
    Ultimo = EspesorVidrio;
    Peso = EspesorVidrio * 2.5;
    return true;
}

TVidrios_Rango Vidrios_RangoEspesorConPeso()
{
    TVidrios_Rango espesor = Vidrios_Rango(Vidrios_Valor(vva_EspesorVidrio));
    const TVidrios_Rango peso = Vidrios_Rango(Vidrios_Valor(vva_Peso));
    espesor.Max = std::min(espesor.Max, double(General::Float_DivFloor(peso.Max, 2.5)));
    return espesor;
}

QString Vidrios_MotivoPesoDeEspesor(int EspesorVidrio)
{
    int ultimo = EspesorVidrio + 1;
    double peso = 0;
    Vidrios_PesoDeEspesor(EspesorVidrio, ultimo, peso);
    const TVidrios_ValorDef& def = Vidrios_Valor(vva_Peso);
    const TVidrios_Rango rango = Vidrios_Rango(def);
    const double guardado = General::Float_Round(peso, rango.Decimales);
    if (guardado >= rango.Min && guardado <= rango.Max)
        return {};
    const TVidrios_Rango espesor = Vidrios_RangoEspesorConPeso();
    QString motivo = General::Motivo_FueraDeRango(QString::fromUtf8(Vidrios_Valor(vva_EspesorVidrio).Etiqueta),
                                                  espesor.Min, espesor.Max, espesor.Decimales);
    motivo.chop(1);
    return motivo + QStringLiteral(": con ") + QString::number(EspesorVidrio) + QStringLiteral(" mm el peso sería ") +
           General::Float_ToStrShort0(0, rango.Decimales, peso) + QStringLiteral(" Kg/m², más de lo que cabe en «") +
           QString::fromUtf8(def.Etiqueta) + QStringLiteral("» (") +
           General::Float_ToStrShort0(0, rango.Decimales, rango.Max) + QStringLiteral(").");
}

const std::array<TVidrios_TablaDef, kVidrioTramos>& Vidrios_Tablas()
{
    static const std::array<TVidrios_TablaDef, kVidrioTramos> tablas = {{
        {vtr_M2_M2, "Coste_Tramos_M2_M2", "Base (+si area)",
         "Es la lista de recargos en el coste base, si el area supera unos m²",
         "tramo de incremento de coste €/m² si superamos area", "Base (s.area)", "Base"},
        {vtr_M2_M, "Coste_Tramos_M2_M", "Base (+si lados h/v)",
         "Es la lista de recargos en el coste base, si el perímetro total supera unos m",
         "tramo de incremento de coste €/m² si superamos metros lados hor/ver", "Base (s.lados)", "Base"},
        {vtr_M_Pulido, "Coste_Tramos_M_Pulido", "C.pulido (+si perímetro)",
         "Es la lista de recargos en el coste por canto pulido, si un lado supera unos m",
         "tramo de incremento de coste €/m pulido si superamos perímetro", "C.pulido (s.per.)", "C.pulido"},
        {vtr_M_Biselado, "Coste_Tramos_M_Biselado", "C.biselado (+si perímet.)",
         "Es la lista de recargos en el coste por canto biselado, si un lado supera unos m",
         "tramo de incremento de coste €/m biselado si superamos perímetro", "C.bisel. (s.per.)", "C.bisel."},
        {vtr_M_Intercalario, "Coste_Tramos_M_Intercalario", "P.intercal. (+si perímet.)",
         "Es la lista de recargos en el coste por perfil intercalario, si un lado supera unos m",
         "tramo de incremento de coste €/m intercalario si superamos perímetro", "P.interc. (s.per.)",
         "P.interc."},
    }};
    return tablas;
}

const TVidrios_TablaDef* Vidrios_TablaDeGrid(int QueGrid)
{
    if (QueGrid < 1 || QueGrid > kVidrioTramos)
        return nullptr;
    return &Vidrios_Tablas()[size_t(QueGrid - 1)];
}

QString Vidrios_CaptionTramo(General::TRecordEditMode Modo, TDatos_Vidrio_Tramo Tabla)
{
    static const char* const kPalabras[] = {"Mostrando ", "Modificando ", "Añadiendo "};
    return QString::fromUtf8(kPalabras[std::clamp(int(Modo), 0, 2)]) +
           QString::fromUtf8(Vidrios_Tablas()[size_t(Tabla)].Asunto);
}

QString Vidrios_TextoTramo(const TDatos_Vidrio_CosteTramo_Eto& Tramo, int Columna)
{
    switch (Columna) {
    case 0: return General::Float_ToStrShort(0, 3, Tramo.Desde);
    case 1: return General::Float_ToStrShort(0, 3, Tramo.Valor);
    case 2: return Tramo.EsPorcentaje ? QStringLiteral("%") : QStringLiteral("€");
    default: return {};
    }
}

const TVidrios_Rango& Vidrios_RangoTramo()
{
    return kRangoTramo;
}

TVidrios_TramoRechazo Vidrios_CompruebaTramo(const TDatos_Vidrio_CosteTramo_Etos& Tabla, General::TRecordEditMode Modo,
                                             const QString& Desde, const QString& Valor, double OldDesde)
{
    double desde = 0, valor = 0;
    if (!Vidrios_LeeNumero(Desde, kRangoTramo, false, desde))
        return vtrDesde;
    if (!Vidrios_LeeNumero(Valor, kRangoTramo, false, valor))
        return vtrValor;
    // The threshold as stored: a typed 1,0004 is the 1 another step may have.
    if ((Modo == General::rem_Add || desde != OldDesde) && Datos_Vidrio_Tramos::Index(Tabla, desde) >= 0)
        return vtrExiste;
    return vtrAcepta;
}

QString Vidrios_MotivoTramo(TVidrios_TramoRechazo Rechazo, const QString& Desde, const QString& Valor)
{
    switch (Rechazo) {
    case vtrDesde: return Vidrios_MotivoNumero(QStringLiteral("Medida desde"), Desde, kRangoTramo, false);
    case vtrValor: return Vidrios_MotivoNumero(QStringLiteral("Incremento"), Valor, kRangoTramo, false);
    default: return {};
    }
}

TDatos_Vidrio_CosteTramo_Eto Vidrios_TramoLeido(const QString& Desde, const QString& Valor, bool EsPorcentaje)
{
    const TVidrios_Rango rango{-1e18, 1e18, 3};
    TDatos_Vidrio_CosteTramo_Eto t;
    t.EsPorcentaje = EsPorcentaje;
    if (!Vidrios_LeeNumero(Desde, rango, false, t.Desde))
        t.Desde = 0;
    if (!Vidrios_LeeNumero(Valor, rango, false, t.Valor))
        t.Valor = 0;
    return t;
}

int Vidrios_EscribeTramo(TDatos_Vidrio_CosteTramo_Etos& Tabla, General::TRecordEditMode Modo, int Item, double OldDesde,
                         const TDatos_Vidrio_CosteTramo_Eto& Tramo)
{
    if (Modo == General::rem_Edit && Tramo.Desde == OldDesde) {
        Datos_Vidrio_Tramos::Edit(Tabla, Item, Tramo.Valor, Tramo.EsPorcentaje);
        return Item;
    }
    if (Modo == General::rem_Edit)
        Datos_Vidrio_Tramos::Delete(Tabla, Item);
    return Datos_Vidrio_Tramos::Add(Tabla, Tramo.Desde, Tramo.Valor, Tramo.EsPorcentaje);
}

TVidrios_CodigoNuevo Vidrios_CompruebaCodigoNuevo(const QString& Nuevo, const QString& Viejo, bool Renombra,
                                                   const std::function<bool(const QString&)>& Existe)
{
    const QString nuevo = General::Str_Upper(General::Str_Trim(Nuevo));
    const QString viejo = General::Str_Trim(Viejo);
    if (nuevo.isEmpty())
        return vcnVacio;
    if (nuevo == viejo)
        return vcnMismo;
    if (Existe(Global::ClaveCodigo(nuevo, kAnchoCodigo)))
        return vcnExiste;
    if (Renombra && !Existe(Global::ClaveCodigo(viejo, kAnchoCodigo)))
        return vcnNoExisteViejo;
    return vcnAcepta;
}

QString Vidrios_MensajeCodigoNuevo(TVidrios_CodigoNuevo Rechazo)
{
    switch (Rechazo) {
    case vcnMismo: return QStringLiteral("No puede ser el mismo código");
    case vcnExiste: return QStringLiteral("Ya existe el código nuevo");
    case vcnNoExisteViejo: return QStringLiteral("No existe el código antíguo");
    default: return {};
    }
}

bool Vidrios_FiltroValido(const QString& Texto, const std::function<bool(const QString&)>& Existe)
{
    return Vidrios_FiltroRechazo(Texto, QString(), Existe).isEmpty();
}

QString Vidrios_FiltroRechazo(const QString& Texto, const QString& Que,
                              const std::function<bool(const QString&)>& Existe)
{
    TFiltros_Strings codigos;
    if (Filtros::Items_String(Texto, codigos, kAnchoCodigo) == ftitError)
        return Filtros::Motivo_String(Texto, kAnchoCodigo);
    for (const QString& c : codigos)
        if (!Existe(Global::ClaveCodigo(c, kAnchoCodigo)))
            return QStringLiteral("no existe %1 con el código «%2».").arg(Que, c);
    return {};
}

const QStringList& Vidrios_Modos()
{
    static const QStringList modos = {QStringLiteral("Cambiar valor"), QStringLiteral("Valor +/ cantidad"),
                                      QStringLiteral("Valor +/- porcentaje")};
    return modos;
}

} // namespace talvex
