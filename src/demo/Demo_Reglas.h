#pragma once
// Rows of the profile model written with every condition left "any": a
// junction point, an accessory rule and a related profile, the shapes a
// catalogue builder repeats most.  The caller narrows the conditions it needs.
#include "catalogue/perfiles/Datos_Perfil.h"

#include <QString>

namespace talvex::Demo {

// A point of Perfil (used as Uso) for Caso at X, against OtroUso / Otro
// (a profile code; empty: none).
inline TDatos_Perfil_Puntos_Item PuntoPerfil(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Uso,
                                             Datos::TDatosPerfilPunto_Caso Caso, double X,
                                             Datos::TDatosPerfil_Utilizacion OtroUso = Datos::dpuUnknow,
                                             const QString& Otro = QString())
{
    TDatos_Perfil_Puntos_Item p;
    p.Perfil = Perfil;
    p.Utilizacion = Uso;
    p.Caso = Caso;
    p.OtroUtilizacion = OtroUso;
    p.SiCorte = Datos::dptscIndiferente;
    p.SiLado = Datos::dptslIndiferente;
    p.X = X;
    p.Recomendado = Datos::dptrOk;
    p.GirarOtro = Datos::dpgNinguno;
    if (!Otro.isEmpty())
        p.OtrosCodigos = {Otro};
    return p;
}

// Accessory Acc given by Perfil (used as Uso): Unidades a side plus Factor
// a metre.
inline TDatos_Perfil_Accesorios_Item ReglaAccesorio(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Uso,
                                                    Datos::TDatosPerfilAccesorio_Tipo Tipo, const QString& Acc,
                                                    int Unidades, double Factor)
{
    TDatos_Perfil_Accesorios_Item a;
    a.Perfil = Perfil;
    a.Utilizacion = Uso;
    a.Tipo = Tipo;
    a.Accesorio = Acc;
    a.Linea = -1;
    a.Unidades = Unidades;
    a.Factor = Factor;
    a.SiEmparejado = Datos::dpaseIndiferente;
    a.SiMecanismo = Datos::dpasmIndiferente;
    a.SiCanal16 = Datos::dpascIndiferente;
    a.SiApertura = Datos::dpasaIndiferente;
    a.SiLado = Datos::dpaslIndiferente;
    a.SiXUnidades = Datos::dpasxIndiferente;
    a.SiTipoCierre = Datos::dpastIndiferente;
    a.SiSellado = Datos::dpassIndiferente;
    a.SiJuntaCentral = Datos::dpasjIndiferente;
    a.SiCalidad = Datos::dpasdIndiferente;
    a.SiMicroventilacion = Datos::dpasvIndiferente;
    return a;
}

// Related profile Asociado (used as AsociadoUso) that Perfil (used as Uso)
// brings, cut square at both ends, under mechanism SiMecanismo.
inline TDatos_Perfil_Perfiles_Item PerfilRelacionado(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Uso,
                                                     const QString& Asociado,
                                                     Datos::TDatosPerfil_Utilizacion AsociadoUso,
                                                     Datos::TDatosPerfilPerfil_SiMecanismo SiMecanismo)
{
    TDatos_Perfil_Perfiles_Item r;
    r.Perfil = Perfil;
    r.Utilizacion = Uso;
    r.PerfilAsociadoCod = Asociado;
    r.PerfilAsociadoUti = AsociadoUso;
    r.Linea = -1;
    r.CorteIzq = r.CorteDer = Datos::dppcc0;
    r.SiEmparejado = Datos::dppseIndiferente;
    r.SiMecanismo = SiMecanismo;
    r.SiApertura = Datos::dppsaIndiferente;
    r.SiLado = Datos::dppslIndiferente;
    r.SiTipoCierre = Datos::dppstIndiferente;
    r.SiCalidad = Datos::dppsdIndiferente;
    r.SiCorte = Datos::dppscIndiferente;
    return r;
}

} // namespace talvex::Demo
