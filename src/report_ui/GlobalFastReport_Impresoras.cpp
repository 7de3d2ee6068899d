// The program's printer list: the system's printers by name and the current one.
#include "report_ui/GlobalFastReport.h"

#include "controls/dialogs/DlgWorking.h"

#include <QPrinterInfo>

namespace GlobalFastReport {

namespace {

// The state behind the printer functions. Actual is an index into Nombres, so it has a meaning
// only for the list it was chosen from.
struct ListaImpresoras {
    bool Cargada = false;
    QStringList Nombres;
    QString PorDefecto;
    int Actual = -1;   // -1: the system's default printer
};

TFR_ImpresorasSistema impresorasDelSistema()
{
    return {QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()};
}

// An empty function stands for QPrinterInfo.
TFR_FuenteImpresoras& fuenteImpresoras()
{
    static TFR_FuenteImpresoras fuente;
    return fuente;
}

// The bare state, with no loading: cargaLista must use this one, since lista() calls cargaLista.
ListaImpresoras& listaSinCargar()
{
    static ListaImpresoras lista;
    return lista;
}

void cargaLista()
{
    ListaImpresoras& l = listaSinCargar();
    const TFR_FuenteImpresoras& fuente = fuenteImpresoras();
    TFR_ImpresorasSistema sistema = fuente ? fuente() : impresorasDelSistema();
    l.Nombres = std::move(sistema.Nombres);
    l.PorDefecto = std::move(sistema.PorDefecto);
    // An index kept from the old list could point at another printer in the new one, so a refill
    // drops the selection.
    l.Actual = -1;
    l.Cargada = true;
}

// The list, read from the system on first use.
ListaImpresoras& lista()
{
    if (!listaSinCargar().Cargada)
        cargaLista();
    return listaSinCargar();
}

} // namespace

// The wait window lasts until espera is destroyed at the end of the function. A first load made
// through lista() shows none.
void FR_CargarImpresoras()
{
    const talvex::TDlgWorking espera(QStringLiteral("Obteniendo lista de impresoras"), false);
    cargaLista();
}

QString FR_ImpresoraActual()
{
    const ListaImpresoras& l = lista();
    if (l.Actual >= 0 && l.Actual < l.Nombres.size())
        return l.Nombres.at(l.Actual);
    // The default printer; a system without one prints on its first printer.
    if (!l.PorDefecto.isEmpty() && l.Nombres.contains(l.PorDefecto))
        return l.PorDefecto;
    // Reached also when the default printer is not in the list; blank names are passed over.
    for (const QString& nombre : l.Nombres)
        if (!nombre.isEmpty())
            return nombre;
    return {};
}

QStringList FR_Impresoras()
{
    return lista().Nombres;
}

bool FR_SeleccionarImpresora(const QString& Nombre)
{
    ListaImpresoras& l = lista();
    // A blank name is refused before the search, because the list itself may hold blank ones.
    const qsizetype i = Nombre.isEmpty() ? -1 : l.Nombres.indexOf(Nombre);
    if (i < 0)
        return false;
    l.Actual = int(i);
    return true;
}

TFR_FuenteImpresoras FR_SetFuenteImpresoras(TFR_FuenteImpresoras Fuente)
{
    TFR_FuenteImpresoras anterior = std::move(fuenteImpresoras());
    fuenteImpresoras() = std::move(Fuente);
    // The next use of lista() asks the new source, which also drops the printer selected before.
    listaSinCargar().Cargada = false;
    return anterior;
}

} // namespace GlobalFastReport
