/*
 * Counts the places where a structure names one catalogue code, walking the lists that can hold a
 * code of the requested master. Design lists and their Des counterparts are added together, so a
 * code present in both counts in both. Fill lists keep several kinds in one code field, so there
 * the entry's type decides whether it counts.
 */
#include "structure/Estructura_Codigos.h"

#include "structure/Estructura.h"

namespace talvex {

namespace {

using namespace Datos;

// A deptVidrioFrailero fill has its glass in Codigo and its shutter in CodigoFrailero, so one such
// fill can count under Vidrio and also under Frailero.
bool esVidrio(TDatosEstructura_PanelTipo t)
{
    return t == deptVidrio || t == deptVidrioFrailero;
}

} // namespace

int Estructura_CuentaCodigo(const TEstructura& Est, TEstructuraMaestro Maestro, const QString& Codigo)
{
    const QString codigo = Codigo.trimmed();
    // Without this return a blank code would match every entry whose code is empty, such as fills
    // without glazing bars.
    if (codigo.isEmpty())
        return 0;
    int n = 0;
    // siEs is tested first, so entries of another kind are not compared. The comparison is case
    // sensitive.
    const auto cuenta = [&](const QString& c, bool siEs = true) { n += siEs && c.trimmed() == codigo; };
    // There is no default: a master added without a case here would give 0, the same answer as a
    // code not in use.
    switch (Maestro) {
    case TEstructuraMaestro::Perfil:
        for (const auto& p : Est.Perfiles1().Lista())
            cuenta(p.Codigo);
        for (const auto& p : Est.Perfiles2().Lista())
            cuenta(p.Codigo);
        for (const auto& p : Est.DesPerfiles().Lista())
            cuenta(p.Codigo);
        break;
    case TEstructuraMaestro::Vidrio:
        cuenta(Est.Vidrio());
        for (const auto& p : Est.Paneles().Lista())
            cuenta(p.Codigo, esVidrio(p.PanelTipo));
        for (const auto& p : Est.DesPaneles().Lista())
            cuenta(p.PanelCodigo, p.DesPanelTipo == dedp_Vidrio);
        break;
    case TEstructuraMaestro::Panel:
        for (const auto& p : Est.Paneles().Lista())
            cuenta(p.Codigo, p.PanelTipo == deptPanel);
        for (const auto& p : Est.DesPaneles().Lista())
            cuenta(p.PanelCodigo, p.DesPanelTipo == dedp_Panel);
        break;
    case TEstructuraMaestro::Barrotillo:
        for (const auto& p : Est.Paneles().Lista())
            cuenta(p.CodigoBarrotillo);
        for (const auto& p : Est.DesPaneles().Lista())
            cuenta(p.BarroCodigo);
        break;
    case TEstructuraMaestro::Lama:
        for (const auto& p : Est.Paneles().Lista())
            cuenta(p.Codigo, p.PanelTipo == deptLamas);
        break;
    case TEstructuraMaestro::Frailero:
        for (const auto& p : Est.Paneles().Lista())
            cuenta(p.CodigoFrailero);
        break;
    case TEstructuraMaestro::Accesorio:
        for (const auto& a : Est.Accesorios().Lista())
            cuenta(a.Codigo);
        for (const auto& a : Est.DesAccesorios().Lista())
            cuenta(a.Codigo);
        break;
    case TEstructuraMaestro::Cajon:
        for (const auto& c : Est.Cajones().Lista())
            cuenta(c.Codigo);
        for (const auto& c : Est.DesCajones().Lista())
            cuenta(c.Codigo);
        break;
    case TEstructuraMaestro::Serie:
        cuenta(Est.Serie());
        break;
    }
    return n;
}

} // namespace talvex
