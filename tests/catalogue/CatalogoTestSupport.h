/*
 * Builds ready-made items of the profile model from the few values a test cares about and fills
 * the model's shared instances with them. The item builders touch no shared state and return by
 * value, so a test can alter an item before storing it. LlenaPequeno writes through the
 * Datos_Perfil pointers, so a ModeloTemporal must be alive before it runs and for as long as the
 * rows are read.
 */
#pragma once
// Valid items of each part of the profile model, for the model's tests.
#include "catalogue/perfiles/Datos_Perfil.h"

namespace catalogotest {

using namespace talvex;
using namespace talvex::Datos;

inline TDatos_Perfil_Basicos_Item Basico(const QString& perfil, const QString& nombre = QStringLiteral("Marco"))
{
    TDatos_Perfil_Basicos_Item b;
    b.Perfil = perfil;
    b.Nombre = nombre;
    b.Serie = QStringLiteral("S1");
    b.Estado = daeOk;
    b.Material = dpmAluminio;
    b.DibAncho = 50;
    b.DibAlto = 70.5;
    b.MedidaBarra = 6000;
    b.MedidaDescabezado = -1;
    b.MedidaCorte = 4;
    b.Peso = 1.2345;
    // The field holds three trailing blanks, eight characters in all, so a comparison has to
    // expect them or trim.
    b.Usuario = QStringLiteral("SUPER   ");
    return b;
}

// Each Si field gets its Indiferente value, so a test of one condition changes just that field.
inline TDatos_Perfil_Accesorios_Item Accesorio(const QString& perfil, const QString& acc, int linea = -1)
{
    TDatos_Perfil_Accesorios_Item a;
    a.Perfil = perfil;
    a.Utilizacion = dpuPriHoja;
    a.Tipo = dpatVarios;
    a.Accesorio = acc;
    a.Linea = linea;
    a.Unidades = 2;
    a.SiEmparejado = dpaseIndiferente;
    a.SiMecanismo = dpasmIndiferente;
    a.SiCanal16 = dpascIndiferente;
    a.SiApertura = dpasaIndiferente;
    a.SiLado = dpaslIndiferente;
    a.SiXUnidades = dpasxIndiferente;
    a.SiTipoCierre = dpastIndiferente;
    a.SiSellado = dpassIndiferente;
    a.SiJuntaCentral = dpasjIndiferente;
    a.SiCalidad = dpasdIndiferente;
    a.SiMicroventilacion = dpasvIndiferente;
    return a;
}

// The roles are fixed: perfil acts as dpuPriHoja and asociado as dpuSecTapajuntas.
inline TDatos_Perfil_Perfiles_Item Relacion(const QString& perfil, const QString& asociado, int linea = -1)
{
    TDatos_Perfil_Perfiles_Item r;
    r.Perfil = perfil;
    r.Utilizacion = dpuPriHoja;
    r.PerfilAsociadoCod = asociado;
    r.PerfilAsociadoUti = dpuSecTapajuntas;
    r.Linea = linea;
    r.CorteIzq = r.CorteDer = dppccIgual;
    r.SiEmparejado = dppseIndiferente;
    r.SiMecanismo = dppsmIndiferente;
    r.SiApertura = dppsaIndiferente;
    r.SiLado = dppslIndiferente;
    r.SiTipoCierre = dppstIndiferente;
    r.SiCalidad = dppsdIndiferente;
    r.SiCorte = dppscIndiferente;
    return r;
}

inline TDatos_Perfil_Puntos_Item Punto(const QString& perfil, TDatosPerfilPunto_Caso caso, double x)
{
    TDatos_Perfil_Puntos_Item p;
    p.Perfil = perfil;
    p.Utilizacion = dpuPriCerco;
    p.Caso = caso;
    p.OtroUtilizacion = dpuPriHoja;
    p.SiCorte = dptscIndiferente;
    p.SiLado = dptslIndiferente;
    p.X = x;
    p.Recomendado = dptrOk;
    p.GirarOtro = dpgNinguno;
    return p;
}

// Creates the thirteen instances for one test and frees them after.
struct ModeloTemporal {
    // The instances are global, so two of these must not overlap: the first one destroyed would
    // free what the other still uses.
    ModeloTemporal() { Datos_Perfil::Crea(); }
    ~ModeloTemporal() { Datos_Perfil::Libera(); }
};

// A small model: profiles A and B with items in every part.
inline void LlenaPequeno()
{
    namespace DP = talvex::Datos_Perfil;
    // Both profiles get the same rows under their own code, so a count over one profile is half
    // the total.
    for (const QString& p : {QStringLiteral("A"), QStringLiteral("B")}) {
        DP::DatosPerfilesBasicos->UpdateItem(Basico(p, QStringLiteral("Perfil ") + p));
        DP::DatosPerfilesUtilizaciones->ItemAdd(p, dpuPriCerco, QString(), dpgNinguno, dptaNormal, dpusaIndiferente,
                                                dpuslIndiferente, dpuc_Indiferente);
        // Unlike the dpuPriCerco row, this one carries mostly non-neutral values, so one lost in a
        // copy or a round trip shows.
        DP::DatosPerfilesUtilizaciones->ItemAdd(p, dpuPriHoja, QStringLiteral("H1"), dpgVertical, dptaInterno,
                                                dpusaIndiferente, dpuslSuperior, dpuc_Solo45);
        DP::DatosPerfilesAcabados->ItemAdd(p, QStringLiteral("BLANCO"), 12.5);
        DP::DatosPerfilesAccesorios->UpdateItem(Accesorio(p, QStringLiteral("ESC")));
        DP::DatosPerfilesPerfiles->UpdateItem(Relacion(p, QStringLiteral("T1")));
        DP::DatosPerfilesPuntos->UpdateItem(Punto(p, dptcAcoplaPerfil, 12.5));
        // Differs from the point above only in Caso and X, and gives X a negative value.
        DP::DatosPerfilesPuntos->UpdateItem(Punto(p, dptcVano, -3));
    }
}

} // namespace catalogotest
