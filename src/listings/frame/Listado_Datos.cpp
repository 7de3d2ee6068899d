/*
 * Gives the listing builders their common steps, from reading a table to preparing the report. A
 * builder creates a TEspera and passes it to Recorre, which advances it per record and calls the
 * builder back to make the row. It then closes the window, puts the title together piece by piece
 * and hands it to PonVariables along with the colour mode. PonFuncionMarca and PonClic add what
 * the report needs while it prints and is previewed.
 */
#include "listings/frame/Listado_Datos.h"

#include "controls/dialogs/DlgWorking.h"
#include "documents/Global_Configuracion.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "printouts/frame/DiarioPresupuestos_Impreso.h"
#include "report/Report.h"
#include "report_ui/GlobalFastReport_Clic.h"

namespace talvex::Listados {

// --- The progress window ------------------------------------------------------------------

TEspera::TEspera() : TEspera(QStringLiteral("Por favor espere, generando datos")) {}

TEspera::TEspera(const QString& Texto) : FDlg(std::make_unique<TDlgWorking>(Texto, false)) {}

TEspera::~TEspera() = default;

void TEspera::Avanza()
{
    // The count goes on even after Cierra has freed the window, hence the test on FDlg. After
    // 2,500 records the window still shows the figure for 2,000.
    ++FLeidos;
    if (FDlg && FLeidos % 1000 == 0)
        FDlg->SetSubTitle(General::Int_ToStrGrouped(FLeidos));
}

void TEspera::Cierra() { FDlg.reset(); }

// --- The pass ---------------------------------------------------------------------------------

int Recorre(db::TApolloTable* Tabla, const TPasada& Pasada, TEspera* Espera, const std::function<void()>& Registro)
{
    General::RaiseParamErrorIf(!Tabla, QStringLiteral("Listados::Recorre"), QStringLiteral("Tabla=nil"));
    // Called even when Desde is empty, because this is where the pass's index is handed over;
    // First then goes to the start of that order.
    GeneralApollo::Apollo_BuscaAproximado(Tabla, Pasada.Indice, Pasada.Desde);
    if (Pasada.Desde.isEmpty())
        Tabla->First();
    int leidos = 0;
    // Hasta itself is included, as the pass stops at a key beyond it. The test comes before the
    // first record, so an empty range gives 0 without a callback.
    while (Pasada.Hasta.isEmpty() ? !Tabla->Eof() : !GeneralApollo::Apollo_ClaveEofOMayor(Tabla, Pasada.Hasta)) {
        ++leidos;
        if (Espera)
            Espera->Avanza();
        // The callback works on the current record and must leave Tabla's position and index
        // alone, since Next goes on from there.
        Registro();
        Tabla->Next();
    }
    return leidos;
}

QList<QVariantMap> Filas(db::TClientDataSet& Datos)
{
    QList<QVariantMap> r;
    // Moves the dataset's cursor and leaves it at the end. The map sorts by field name, so the
    // order of the fields is lost while that of the rows is kept.
    for (Datos.First(); !Datos.Eof(); Datos.Next()) {
        QVariantMap m;
        for (int i = 0; i < Datos.FieldCount(); ++i)
            m.insert(Datos.Fields(i)->FieldName(), Datos.Fields(i)->AsVariant());
        r << m;
    }
    return r;
}

// --- The title -----------------------------------------------------------------------------

QString Titulo_Empresa()
{
    const QString nombre = General::Str_Trim(Global::Configuracion_Programa.EmpNombre);
    return nombre.isEmpty() ? QString() : nombre.toUpper() + QStringLiteral("\r\n");
}

void Titulo_AddOrden(QString& Titulo, const QString& Caption, bool Comillas)
{
    Titulo += QStringLiteral("Ordenado por ") + (Comillas ? u'"' + Caption + QStringLiteral("\".") : Caption);
}

void Titulo_AddLinea(QString& Titulo, const QString& Linea)
{
    if (!Titulo.isEmpty())
        Titulo += QStringLiteral("\r\n");
    Titulo += Linea;
}

// --- The report ------------------------------------------------------------------------------

void PonVariables(report::TReport& Report, const QString& Titulo, Datos::TDatosImpreso_Color Color)
{
    report::TVariables& v = Report.Variables();
    // Takes away variables set earlier too, so a builder sets its own after this call.
    v.Clear();
    v.Set(QStringLiteral("Filtros"), Titulo);
    const DiarioPresupuestos_Impreso::TPaleta paleta = DiarioPresupuestos_Impreso::PaletaDe(Color);
    // The role's number is also its place in the palette, so the roles have to stay consecutive
    // and the palette has to cover the last one.
    for (int rol = Datos::dicc_Fondo; rol <= Datos::dicc_LineasAtenuColumnas; ++rol)
        v.Set(Datos::DatosImpreso_ColorCual_Variable(Datos::TDatosImpreso_ColorCual(rol)), paleta[size_t(rol)]);
}

void PonClic(report::TReport& Report)
{
    // The handler captures nothing, so it does not depend on the form that built the report.
    Report.SetOnClickObject([](const QString& Codigo) { GlobalFastReport::FR_ClickObjeto(Codigo); });
}

const char* const kFuenteMarcas = "Symbola";

QString Marca(const QString& Simbolo)
{
    // The whole text is compared: a lone U+00A9 becomes the heart, but two of them come back
    // unchanged.
    if (Simbolo == QString(QChar(0x00CB)))
        return QStringLiteral("\u26A0");   // warning sign: not calculated
    if (Simbolo == QString(QChar(0x00CF)))
        return QString::fromUtf8("\xF0\x9F\x94\x92");   // padlock: fixed
    if (Simbolo == QString(QChar(0x00A9)))
        return QStringLiteral("\u2665");   // the symbol font's heart: a value the glass family sets
    return Simbolo;
}

void PonFuncionMarca(report::TReport& Report)
{
    Report.AddFunction(QStringLiteral("Marca"), [](const QVariantList& Args) -> QVariant {
        // A template that calls the function with no value or with several stops with a message
        // instead of printing a wrong mark.
        if (Args.size() != 1)
            throw EMessageAbort(QStringLiteral("Error en el informe: Marca pide un valor."));
        return Marca(Args[0].toString());
    });
}

} // namespace talvex::Listados
