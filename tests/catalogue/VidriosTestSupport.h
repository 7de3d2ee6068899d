#pragma once
// Helpers of the glass tests: writers of the older stored forms (the program
// only reads them) and a data folder with the glass and family tables.
#include "foundation/formatos/FileBinary.h"
#include "store/Data.h"
#include "store/Global_Permisos.h"

#include <QTemporaryDir>

#include <array>
#include <memory>
#include <vector>

namespace vidriostest {

using Par = std::array<double, 2>;     // threshold, percentage
using Antiguo = std::array<double, 3>; // threshold, percentage, amount

// Fields 1 to 11 of a glass record of any version.
inline void CabeceraVidrio(talvex::TFileBinary& f, quint8 version, const QString& firma = "TalvexVidrioVidrio")
{
    f.SetCharFormat(talvex::fcf_UTF8);
    f.Write_String(firma);
    f.Write_Byte(version);
    f.Write_String("V1");
    f.Write_String("Float 4 mm");
    f.Write_String("FAM");
    f.Write_String("000000007");
    f.Write_String("R1");
    f.Write_Word(24);
    f.Write_Word(4);
    f.Write_Double(10.5);
    f.Write_Double(2.8);
}

inline void CierreTextos(talvex::TFileBinary& f)
{
    f.Write_String("obs");
    f.Write_String("notas\r\nde dos líneas");
    f.Write_String("ANA");
    f.Write_String("20240102030405");
}

inline void EscribeAntiguos(talvex::TFileBinary& f, const std::vector<Antiguo>& pasos)
{
    f.Write_Word(quint16(pasos.size()));
    for (const Antiguo& p : pasos)
        for (double v : p)
            f.Write_Double(v);
}

inline void EscribePares(talvex::TFileBinary& f, const std::vector<Par>& pares)
{
    f.Write_Word(quint16(pares.size()));
    for (const Par& p : pares)
        for (double v : p)
            f.Write_Double(v);
}

// A glass of version 2: costs 1..7 in stored order (surcharge, base, minimum,
// horizontal and vertical multiple, polished, bevelled) and four old tables.
inline QByteArray VidrioV2(const std::array<std::vector<Antiguo>, 4>& tablas)
{
    talvex::TFileBinary f;
    CabeceraVidrio(f, 2);
    for (double v : {0.25, 30.0, 0.5, 0.1, 0.2, 3.0, 4.0})
        f.Write_Double(v);
    for (const auto& t : tablas)
        EscribeAntiguos(f, t);
    CierreTextos(f);
    return f.Bytes();
}

// A glass of version 1.
inline QByteArray VidrioV1(bool mismoMultiplo, const std::vector<Par>& area, const std::vector<Par>& lados,
                           const std::vector<Par>& terceros)
{
    talvex::TFileBinary f;
    CabeceraVidrio(f, 1);
    f.Write_Double(0.25); // surcharge
    f.Write_Double(30);   // base
    f.Write_Double(0.5);  // minimum
    f.Write_Boolean(mismoMultiplo);
    f.Write_Double(0.1); // horizontal multiple
    f.Write_Double(0.2); // vertical multiple
    f.Write_Boolean(true);
    f.Write_Double(3); // polished
    f.Write_Double(99);
    EscribePares(f, area);
    f.Write_Boolean(true);
    EscribePares(f, lados);
    EscribePares(f, terceros);
    CierreTextos(f);
    return f.Bytes();
}

// Fields 1 to 10 of a family record of any version.
inline void CabeceraFamilia(talvex::TFileBinary& f, quint8 version, const QString& firma = "TalvexVidrioFamilia")
{
    f.SetCharFormat(talvex::fcf_UTF8);
    f.Write_String(firma);
    f.Write_Byte(version);
    f.Write_String("FAM");
    f.Write_String("Familia");
    f.Write_Boolean(true);
    f.Write_String("000000007");
    f.Write_Boolean(false);
    f.Write_String("");
    f.Write_Boolean(true);
    f.Write_Word(24);
    f.Write_Boolean(false);
    f.Write_Word(0);
    f.Write_Boolean(true);
    f.Write_Double(10.5);
    f.Write_Boolean(false);
    f.Write_Double(0);
}

inline QByteArray FamiliaV2(bool multiploHorHas, const std::array<std::pair<bool, std::vector<Antiguo>>, 4>& tablas)
{
    talvex::TFileBinary f;
    CabeceraFamilia(f, 2);
    f.Write_Boolean(true);
    f.Write_Double(0.25); // surcharge
    f.Write_Boolean(true);
    f.Write_Double(30); // base
    f.Write_Boolean(false);
    f.Write_Double(0); // minimum
    f.Write_Boolean(multiploHorHas);
    f.Write_Double(0.1);
    f.Write_Double(0.2); // vertical multiple, its flag from the horizontal one
    f.Write_Boolean(true);
    f.Write_Double(3); // polished
    f.Write_Boolean(false);
    f.Write_Double(0); // bevelled
    for (const auto& [has, pasos] : tablas) {
        f.Write_Boolean(has);
        EscribeAntiguos(f, pasos);
    }
    CierreTextos(f);
    return f.Bytes();
}

inline QByteArray FamiliaV1(bool mismoMultiplo, bool areaHas, const std::vector<Par>& area, bool pulidoHas,
                            const std::vector<Par>& pulido, int terceros = 5)
{
    talvex::TFileBinary f;
    CabeceraFamilia(f, 1);
    f.Write_Boolean(true);
    f.Write_Double(0.25); // surcharge
    f.Write_Boolean(true);
    f.Write_Double(30); // base
    f.Write_Boolean(true);
    f.Write_Double(0.5); // minimum
    f.Write_Boolean(true); // multiples fixed
    f.Write_Boolean(mismoMultiplo);
    f.Write_Double(0.1);
    f.Write_Double(0.2);
    f.Write_Boolean(true); // polished fixed
    f.Write_Boolean(false);
    f.Write_Double(3);
    f.Write_Double(99);
    f.Write_Boolean(areaHas);
    EscribePares(f, area);
    f.Write_Boolean(pulidoHas);
    f.Write_Boolean(false);
    EscribePares(f, pulido);
    EscribePares(f, std::vector<Par>(size_t(terceros), Par{1, 1}));
    CierreTextos(f);
    return f.Bytes();
}

inline std::vector<Par> CincoPares(std::initializer_list<Par> primeros)
{
    std::vector<Par> v(primeros);
    v.resize(5, Par{0, 0});
    return v;
}

// A data folder with VIDRIOS and VIDRIOSFAM created and open, registered as
// the program's data module, and a user logged in with every right.
class TablasVidrios {
public:
    TablasVidrios()
    {
        D = std::make_unique<TData>(Dir.path());
        Anterior = Data;
        Data = D.get();
        for (GeneralApollo::TApolloTable2* t : {&D->Vidrios, &D->VidriosFam}) {
            t->Crea();
            t->Abre();
        }
        talvex::Global::Sesion_Inicia("SUPER", "Superusuario", QString());
        AnteriorIniciado = talvex::Global::ProgramaIniciado;
        talvex::Global::ProgramaIniciado = true;
    }
    ~TablasVidrios()
    {
        D->CierraTodas();
        Data = Anterior;
        talvex::Global::Sesion_Cierra();
        talvex::Global::ProgramaIniciado = AnteriorIniciado;
    }
    QTemporaryDir Dir;
    std::unique_ptr<TData> D;
    TData* Anterior = nullptr;
    bool AnteriorIniciado = false;
};

} // namespace vidriostest
