#pragma once
// The demo folder as the program runs on it for the printouts: the tables
// open, the configuration, the catalogue models and the language read, the
// superuser logged in and the start-up done, Listados in the folder; and the
// quote of the demo check, added in code and calculated as the document
// editor would leave it.
//
// Quote 2026/00001 (5 March 2026) for customer 000000003 with the
// configuration's pricing (30 % profit, trim 8 % spread over the lines,
// labour at operator OF1's rates, the supplier conditions) and VAT 21 %:
//   0001 V2H-PR60 x 1, reference "SALON"
//   0002 COR2H-CR70 x 2
//   0003 FIJO-MONT x 1
//   0004 V2H-OBRA x 1
//   0005 V2H-CAJON x 1
//   0006 concept COLO x 3
// Structure lines take the catalogue structure with its description,
// measures, glass and hours, in white.
#include "DemoTestSupport.h"

#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"
#include "catalogue/Inicio_Catalogo.h"
#include "demo/Demo.h"
#include "demo/Demo_Codigos.h"
#include "demo/Demo_Diarios.h"
#include "demo/Demo_Maestros.h"
#include "documents/Datos_Optimizacion.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Calcular.h"
#include "documents/Documento_Linea.h"
#include "documents/Documento_Ofertas.h"
#include "documents/Global_Configuracion.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/General_Paths.h"
#include "foundation/idioma/Global_Idioma.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Ajustes.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"
#include "store/PrimerInicio.h"
#include "structure/Estructura.h"

#include <QDate>

#include <functional>
#include <stdexcept>
#include <vector>

namespace printoutstest {

using namespace talvex;
using namespace talvex::Datos;

// The demo folder with the program started on it.
class CarpetaPrograma {
public:
    CarpetaPrograma()
    {
        General::Folder_SetExe(Carpeta.Dir.path());
        D.SetCarpetaDatos(Carpeta.Dir.path());
        D.AbreTodas();
        Global::CargarIdioma();
        Global::LeerConfiguracion(D);
        if (!Global::CargarModelosCatalogo())
            throw std::runtime_error("no se han podido leer los modelos del catálogo");
        Global::Sesion_Inicia(PrimerInicio::CodigoSuperusuario(), QStringLiteral("Superusuario"), QString());
        Global::Glo_VariosUsuarios = false;
        Global::ProgramaIniciado = true;
    }
    ~CarpetaPrograma()
    {
        Global::ProgramaIniciado = false;
        Global::Sesion_Cierra();
        Global::DescargarModelosCatalogo();
        General::Folder_SetExe(QString());
    }
    CarpetaPrograma(const CarpetaPrograma&) = delete;
    CarpetaPrograma& operator=(const CarpetaPrograma&) = delete;

    QString Listados() const { return Carpeta.Dir.filePath(QStringLiteral("Listados")); }

    // A header for the journal as a new document starts: the configuration's
    // pricing, labour and supplier conditions, the customer's payment term,
    // VAT 21 %.
    void CabeceraNueva(TDatos_DiarioCabecera& c, TDatosDiario Diario, const QString& Numero, int Version,
                       const QString& Cliente, const QDate& Fecha) const
    {
        const Global::TConfiguracionPrograma& cfg = Global::Configuracion_Programa;
        c.Clear();
        c.FDiario = Diario;
        c.FNumero = Numero;
        c.FVersion = Diario == dd_Presupuestos ? Version : 0;
        c.FCliente = Cliente;
        c.FFecha = General::Date_FromQDate(Fecha);
        c.FFormaPago = Demo::kFormaPagoContado;
        c.FTipoIva = Demo::kIvaGeneral;
        c.FPtjIva = 21;
        c.FPtjBenQue = cfg.PtjBenQue;
        c.SetPtjBen(Documento::ptjUni, 1, cfg.PtjBen1[0]);
        c.FPtjDtoQueC = dpdqcSinDescuento;
        c.FDptPerTip = cfg.DptPerTip;
        c.FDptPerPro = cfg.DptPerPro;
        c.FDptOfeTip = cfg.DptOfeTip;
        c.FDptOfePro = cfg.DptOfePro;
        c.FDptProImp = cfg.DptProImp;
        c.FDptPtjMed = cfg.DptPtjMed;
        c.FManoQue = cfg.ManoQue;
        c.FManoQSeI = cfg.ManoQSeI;
        c.FManoQSeE = cfg.ManoQSeE;
        c.FManoQRec = cfg.ManoQRec;
        c.FManoCOpe = cfg.ManoCOpe;
        c.FManoC = {cfg.ManoCEla, cfg.ManoCCol, cfg.ManoCSeI, cfg.ManoCSeE, cfg.ManoCRec, cfg.ManoCOtr};
        c.FUsuario = Global::UsuarioActual.trimmed();
        D.ConfigurAUX.First();
        c.ProveedCon().LoadFrom_BlobField(D.ConfigurAUX.FieldByName(QStringLiteral("PROVEEDCON")));
    }

    void GuardaCabecera(TDatos_DiarioCabecera& c)
    {
        GeneralApollo::TApolloTable2* t = Global::Diario_TablaCabecera(c.FDiario);
        t->Append();
        c.Save(t, c.FDiario, true);
        t->Post();
    }

    // A structure line from the catalogue structure Codigo, in white.
    void LineaEstructura(TDatos_DiarioLinea& l, const TDatos_DiarioCabecera& c, int Linea, const QString& Codigo,
                         double Cantidad, const QString& Referencia = QString())
    {
        nuevaLinea(l, c, Linea, dtlNormal, Cantidad);
        Demo::LineaDeCatalogo(D, l, Codigo);
        l.FReferencia = Referencia;
    }

    // A visible concept line of the concept master.
    void LineaConcepto(TDatos_DiarioLinea& l, const TDatos_DiarioCabecera& c, int Linea, const QString& Codigo,
                       double Cantidad)
    {
        nuevaLinea(l, c, Linea, dtlConcepto, Cantidad);
        db::TApolloTable* t = &D.ConceptoAUX;
        if (!GeneralApollo::Apollo_Busca(t, QStringLiteral("COD"), Codigo.leftJustified(4)))
            throw std::runtime_error(("no existe el concepto " + Codigo).toStdString());
        l.FConcepCodi = Codigo;
        l.FConcepReag = t->FieldByName(QStringLiteral("REAGRUPAMI"))->AsString().trimmed();
        l.FConcepCost = t->FieldByName(QStringLiteral("COSTEUNIT"))->AsFloat();
        l.FDescripcio = t->FieldByName(QStringLiteral("NOMBRE"))->AsString().trimmed();
    }

    void GuardaLinea(TDatos_DiarioLinea& l)
    {
        GeneralApollo::TApolloTable2* t = Global::Diario_TablaLineas(l.FDiario);
        t->Append();
        l.Save(t, l.FDiario, true);
        t->Post();
    }

    // Puts the journal's header table where the browser would stand.
    void Selecciona(TDatosDiario Diario, const QString& Numero, int Version = 0)
    {
        if (!GeneralApollo::Apollo_Busca(Global::Diario_TablaCabecera(Diario), QStringLiteral("NUM"),
                                         Global::Diario_ClaveCabecera(Numero, Version, Diario)))
            throw std::runtime_error(("no existe el documento " + Numero).toStdString());
    }

    // Calculates the document as the editor does, with its own conditions.
    void Calcula(TDatosDiario Diario, const QString& Numero, int Version = 0)
    {
        Selecciona(Diario, Numero, Version);
        GeneralApollo::TApolloTable2* t = Global::Diario_TablaCabecera(Diario);
        TDatos_DiarioCabecera c;
        c.Load(t, Diario, true, false);
        TDatos_Optimizacion optimizacion;
        TDatos_Ofertas ofertas;
        t->Edit();
        DiarioPresupuestos_Edit_Calcular::CalcularDocumento(Diario, c.ProveedCon(), optimizacion, ofertas, false,
                                                            TEstructuraAcabadosDef{}, true);
        t->Post();
    }

    demotest::CarpetaDemo Carpeta;
    TData& D = *Carpeta.D;

private:
    static void nuevaLinea(TDatos_DiarioLinea& l, const TDatos_DiarioCabecera& c, int Linea, TDatosTipoLinea Tipo,
                           double Cantidad)
    {
        l.Clear();
        l.FDiario = c.FDiario;
        l.FNumero = c.FNumero;
        l.FVersion = c.FVersion;
        l.FLinea = Linea;
        l.FTipo = Tipo;
        l.FCantidad = Cantidad;
    }
};

// The demo check's quote, calculated.
class PresupuestoDemo : public CarpetaPrograma {
public:
    static inline const QString kNumero = QStringLiteral("2026/00001");

    PresupuestoDemo()
    {
        TDatos_DiarioCabecera c;
        CabeceraNueva(c, dd_Presupuestos, kNumero, 0, Demo::kClienteParticular, QDate(2026, 3, 5));
        GuardaCabecera(c);
        const struct {
            const char* Codigo;
            double Cantidad;
            const char* Referencia;
        } estructuras[] = {{"V2H-PR60", 1, "SALON"},
                           {"COR2H-CR70", 2, ""},
                           {"FIJO-MONT", 1, ""},
                           {"V2H-OBRA", 1, ""},
                           {"V2H-CAJON", 1, ""}};
        int n = 0;
        for (const auto& e : estructuras) {
            TDatos_DiarioLinea l;
            LineaEstructura(l, c, ++n, QLatin1String(e.Codigo), e.Cantidad, QString::fromUtf8(e.Referencia));
            GuardaLinea(l);
        }
        TDatos_DiarioLinea concepto;
        LineaConcepto(concepto, c, ++n, Demo::kConceptoColocacion, 3);
        GuardaLinea(concepto);
        Calcula(dd_Presupuestos, kNumero);
    }
};

} // namespace printoutstest
