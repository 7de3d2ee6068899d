#pragma once
// Documents written through the header and line records for the conversion
// tests: a header with its modes and totals, lines of visible concepts with
// one amount each (profiles), their cost half of it; the header's totals are
// the sum of its lines. The language texts are installed.
#include "CadenaTestSupport.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Categorias.h"
#include "documents/Documento_Linea.h"
#include "foundation/general/General_Paths.h"
#include "foundation/idioma/Global_Idioma.h"
#include "foundation/idioma/Idioma.h"
#include "store/Global_Permisos.h"

#include <functional>

namespace conversiontest {

using namespace talvex;
using namespace talvex::Datos;
using talvex::Documento::catPer;
namespace Calc = talvex::DiarioPresupuestos_Edit_Calcular;

struct TLinImp {
    int Linea;
    double Cantidad;
    double Importe;   // profiles amount of the whole line
    double Servido = 0;
};

using TPreparaCab = std::function<void(TDatos_DiarioCabecera&)>;

class Conversion : public cadenatest::Cadena {
public:
    void SetUp() override
    {
        Cadena::SetUp();
        General::Folder_SetExe(Dir.path());
        Idioma::InstallShippedBase(Dir.path());
        Global::CargarIdioma();
        Global::Sesion_Inicia(QStringLiteral("ANA"), QStringLiteral("Ana"), QString());
    }
    void TearDown() override
    {
        Global::Sesion_Cierra();
        General::Folder_SetExe(QString());
        Cadena::TearDown();
    }

    // A calculated document (pending outside invoices) of customer 1,
    // payment "CONTADO", VAT 21 %.
    void Doc(TDatosDiario d, const QString& numero, int version, const std::vector<TLinImp>& lineas,
             const TPreparaCab& prepara = {})
    {
        TDatos_DiarioCabecera c;
        c.FDiario = d;
        c.FNumero = numero;
        c.FVersion = version;
        c.FCliente = QStringLiteral("000000001");
        c.FFormaPago = QStringLiteral("CONT");
        c.FTipoIva = QStringLiteral("G");
        c.FPtjIva = 21;
        c.FEstado = dedPendiente;
        c.FOkCalc = true;
        c.FDptPerPro = true;
        c.FDptOfePro = true;
        c.FUsuario = QStringLiteral("SUPER");
        for (const TLinImp& l : lineas) {
            c.FTotImpCat[catPer] += l.Importe;
            c.FTotImp += l.Importe;
            c.FTotCosCat[catPer] += l.Importe / 2;
            c.FTotCos += l.Importe / 2;
        }
        if (prepara)
            prepara(c);
        // In cents, as the recalculation forms them.
        c.FTotImpCDto = Calc::ImporteCentimos(c.FTotImp - c.FTotDtoO - c.FTotDtoV);
        c.FTotImpCIva = Calc::TotalConImpuestos(c.FTotImpCDto, c.FPtjIva, c.FPtjRec, c.FPtjRet);
        GeneralApollo::TApolloTable2* cab = Cabecera(d);
        cab->Append();
        c.Save(cab, d, true);
        cab->Post();
        for (const TLinImp& l : lineas) {
            TDatos_DiarioLinea x;
            x.FDiario = d;
            x.FNumero = numero;
            x.FVersion = version;
            x.FLinea = l.Linea;
            x.FTipo = dtlConcepto;
            x.FNoCalcular = true;
            x.FDescripcio = QStringLiteral("Concepto %1").arg(l.Linea);
            x.FCantidad = l.Cantidad;
            x.FCantidadSe = l.Servido;
            x.FTotImpCat[catPer] = l.Importe;
            x.FTotImp = l.Importe;
            x.FTotCosCat[catPer] = l.Importe / 2;
            x.FTotCos = l.Importe / 2;
            x.FTotImpCDto = l.Importe;
            x.FOkCalc = true;
            GeneralApollo::TApolloTable2* lin = Lineas(d);
            lin->Append();
            x.Save(lin, d, true);
            lin->Post();
        }
    }

    // The header of a document loaded (lenient), false when absent.
    bool LeeCab(TDatosDiario d, const QString& numero, int version, TDatos_DiarioCabecera& c)
    {
        if (!GeneralApollo::Apollo_Busca(Cabecera(d), QStringLiteral("NUM"),
                                         talvex::Global::Diario_ClaveCabecera(numero, version, d)))
            return false;
        c.Load(Cabecera(d), d, true, false);
        return true;
    }

    // The lines of a document, in key order.
    std::vector<std::unique_ptr<TDatos_DiarioLinea>> LeeLineas(TDatosDiario d, const QString& numero, int version = 0)
    {
        std::vector<std::unique_ptr<TDatos_DiarioLinea>> v;
        GeneralApollo::TApolloTable2* lin = Lineas(d);
        const QString clave = talvex::Global::Diario_ClaveCabecera(numero, version, d);
        if (!GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"), clave))
            return v;
        for (; !GeneralApollo::Apollo_ClaveEofODistinta(lin, clave); lin->Next()) {
            auto l = std::make_unique<TDatos_DiarioLinea>();
            l->Load(lin, d, false, false, true, true);
            v.push_back(std::move(l));
        }
        return v;
    }

    std::vector<db::TApolloTable*> Todas()
    {
        std::vector<db::TApolloTable*> v;
        for (TDatosDiario d : documentostest::kDiarios)
            v.insert(v.end(), {Cabecera(d), Lineas(d)});
        return v;
    }
};

} // namespace conversiontest
