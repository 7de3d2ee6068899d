/*
 * Carries what the journal printouts have in common: a base form that takes a document from its
 * tables to the chosen destination, and the routines that fill fields and read report variables.
 * Imprimir is the guarded entry that checks the rights and runs the generation it is given. A form
 * receives its journal by PonDiario and its destination by PonParametrosFR, and GeneraYEjecuta
 * then runs data, design and output in that order. The document reading taken by PosicionaTablas
 * is let go between data and design. Colours travel from the palette into report variables through
 * PonVariablesComunes, and ColorDe and TColores read them back.
 */
#include "printouts/frame/DiarioPresupuestos_Impreso.h"

#include "documents/Datos_DiarioCostesEImportesCabecera.h"
#include "documents/Documento_Categorias.h"
#include "documents/Documento_Puestos.h"
#include "controls/dialogs/DlgWorking.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/idioma/Global_Idioma.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Direcciones.h"
#include "store/Global_Formulas.h"
#include "store/Global_Lookups.h"
#include "store/Datos_Configuracion.h"
#include "store/Global_Permisos.h"
#include "structure/Estructura.h"
#include "structure_display/Datos_Estructura_Control.h"

#include <QBuffer>
#include <QImage>
#include <QPicture>
#include <QRegularExpression>

namespace talvex::DiarioPresupuestos_Impreso {

using namespace Datos;

TPaleta PaletaDe(TDatosImpreso_Color Modo)
{
    // Zeroed first, so an entry outside the range of roles filled below holds 0 and not a random
    // value.
    TPaleta p{};
    for (int rol = dicc_Fondo; rol <= dicc_LineasAtenuColumnas; ++rol)
        p[size_t(rol)] = Global::ColorImpreso(Modo, TDatosImpreso_ColorCual(rol));
    return p;
}

QString TextoEtiquetado(const TPaleta& Paleta, const QString& Etiqueta, const QString& Valor, const QString& Sufijo)
{
    // A blank value drops the label and the suffix too, so callers can join several of these texts
    // without leaving labels with nothing after them.
    if (General::Str_IsBlank(Valor))
        return {};
    QString etiqueta, texto;
    Global::ColorAHtmlFont(Paleta[dicc_EtiquetaCabeceraOsc], etiqueta);
    Global::ColorAHtmlFont(Paleta[dicc_TextoCabeceraOsc], texto);
    // The label's colour is set again after the value, so the suffix is printed like the label.
    return etiqueta + Etiqueta + texto + Valor + etiqueta + Sufijo;
}

QString NombreDiario(TDatosDiario Diario)
{
    switch (Diario) {
    case dd_Presupuestos: return QStringLiteral("Presupuesto");
    case dd_Pedidos: return QStringLiteral("Pedido");
    case dd_Albaranes: return QStringLiteral("Albarán");
    case dd_Facturas: return QStringLiteral("Factura");
    // Journals other than the four give an empty name, which NombreFichero and VieneDeTexto would
    // simply join to their text.
    default: return {};
    }
}

QString NombreFichero(TDatosDiario Diario, const QString& Numero, int Version, const QString& Sufijo)
{
    QString numero;
    // Only the number passes through the conversion to a valid file name, with an underscore as
    // the replacement. The suffix is added as it comes, so callers must pass one that can stand in
    // a file name.
    Global::NombreFicheroValido(Global::Diario_NumeroYVersion(Numero, Version), QLatin1Char('_'), numero);
    return NombreDiario(Diario) + u' ' + numero + u' ' + Sufijo;
}

QString VieneDeTexto(TDatosDiario Diario, const QString& VieneDeNum, int VieneDeVer)
{
    // A blank source number or a lone "Z" counts as no source. Quotes are excluded because they
    // are the first journal and have none before them.
    if (General::Str_IsBlank(VieneDeNum) || General::Str_Trim(VieneDeNum) == QLatin1String("Z") ||
        Diario < dd_Pedidos || Diario > dd_Facturas)
        return {};
    // Relies on the enum's order: each document comes from the journal just before it, so an
    // invoice refers to a delivery note and an order to a quote.
    const TDatosDiario origen = TDatosDiario(Diario - 1);
    QString texto = NombreDiario(origen).toUpper() + u' ' +
                    Global::Diario_NumeroYVersion(General::Str_Trim(VieneDeNum), VieneDeVer);
    db::TApolloTable* cab = Global::Diario_TablaCabeceraAux(origen);
    // The search moves the auxiliary header table of the source journal, so its earlier position
    // must not be relied on afterwards. If the table is closed or the document is not found, the
    // text still names the source, without its date.
    if (cab && cab->Active() &&
        GeneralApollo::Apollo_Busca(cab, QStringLiteral("NUM"),
                                    Global::Diario_ClaveCabecera(VieneDeNum, VieneDeVer, origen)))
        texto += QStringLiteral(",  de fecha ") +
                 General::Date_ToStrDMY(GeneralTable::TablaCampo_GetAsDate(cab, QStringLiteral("FECHA"), 0));
    return texto;
}

void TamanyoBitmap(const TImagenOpciones& Opciones, int& Ancho, int& Alto)
{
    Ancho = Opciones.AnchoBmp;
    Alto = Opciones.AltoBmp;
    // Colour bitmaps bound for a file are reduced to a third in each direction, a ninth of the
    // pixels: 600 by 300 becomes 200 by 100. The division drops any remainder. Monochrome images
    // and those for screen or printer keep the full size.
    if (Opciones.Color && Opciones.Fichero) {
        Ancho /= 3;
        Alto /= 3;
    }
}

bool LeeEstructura(db::TField* Campo, TEstructura& Estructura)
{
    // False means that the line has no structure, which is normal. Content that is present but
    // cannot be loaded throws instead, so that a damaged drawing is not mistaken for a line
    // without one.
    if (!Campo || Campo->IsNull() || Campo->AsBytes().isEmpty())
        return false;
    if (!Estructura.LoadFromField(Campo, false, false))
        throw EMessageAbort(QStringLiteral("No se puede leer la estructura de la línea."));
    return true;
}

QByteArray ImagenEstructura(db::TField* Estructura, const TImagenOpciones& Opciones)
{
    TEstructura est;
    // A line without structure gives an empty array; the exception for an unreadable one passes on
    // to the caller.
    return LeeEstructura(Estructura, est) ? ImagenEstructura(est, Opciones) : QByteArray();
}

QByteArray ImagenEstructura(const TEstructura& Estructura, const TImagenOpciones& Opciones)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, so whatever is saved through it below is already in
    // the result.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (Opciones.Bitmap) {
        int ancho = 0, alto = 0;
        TamanyoBitmap(Opciones, ancho, alto);
        QImage img;
        Datos_Estructura_Control::EstructuraToBitmap(&Estructura, img, Opciones.Color, Opciones.NivelCotas, 2.0f, ancho,
                                                        alto);
        if (img.isNull())
            return {};
        // The monochrome case returns the converted bytes directly and leaves the buffer unused;
        // only the colour bitmap is saved through it.
        if (!Opciones.Color)
            return Datos_Estructura_Control::BitmapToBmp1(img);
        if (!img.save(&buffer, "BMP"))
            return {};
    } else {
        // QPicture saves in Qt's own format, not as an image file. Whoever reads the bytes has to
        // know from the same Bitmap option whether to load a picture or a BMP.
        QPicture pic;
        Datos_Estructura_Control::EstructuraToMetafile(&Estructura, pic, Opciones.Color, Opciones.NivelCotas, 4.0f);
        // A picture in which nothing was drawn counts as no image, and a failed save returns an
        // empty array rather than a half-written one.
        if (pic.isNull() || pic.boundingRect().isEmpty() || !pic.save(&buffer))
            return {};
    }
    return bytes;
}

// --- The form -------------------------------------------------------------------------------

TImpreso_Form::TImpreso_Form(const QString& NombreInforme) : Report(NombreInforme)
{
    // Starts with the default destination and the palette that matches it, so the form has usable
    // colours before PonParametrosFR is called.
    GlobalFastReport::FR_Parametros_Init(FParametrosFR);
    FPaleta = PaletaDe(FParametrosFR.Color);
}

TImpreso_Form::~TImpreso_Form() = default;

bool TImpreso_Form::PonDiario(TDatosDiario Diario)
{
    // Call this before PosicionaTablas, which needs the journal and both tables. On false one of
    // the tables is missing, though the journal has already been stored.
    FDiario = Diario;
    FTablaCab = Global::Diario_TablaCabeceraAux(Diario);
    FTablaLin = Global::Diario_TablaLineasAux(Diario);
    return FTablaCab && FTablaLin;
}

void TImpreso_Form::PonParametrosFR(const GlobalFastReport::TFR_Parametros& FR)
{
    GlobalFastReport::FR_Parametros_Copia(FParametrosFR, FR);
    // The palette depends on the colour mode just copied. Changing FParametrosFR.Color elsewhere
    // without this step would leave the old colours in the report.
    FPaleta = PaletaDe(FParametrosFR.Color);
}

TImagenOpciones TImpreso_Form::ImagenOpciones(int AnchoBmp, int AltoBmp) const
{
    TImagenOpciones o;
    o.Color = FParametrosFR.Color == dic_Color;
    // Every destination other than the screen and the printer counts as a file, so a new kind of
    // destination gets the reduced colour bitmaps unless it is named here.
    o.Fichero = FParametrosFR.Destino != GlobalFastReport::FR_Destino_Pantalla &&
                FParametrosFR.Destino != GlobalFastReport::FR_Destino_Impresora;
    const auto& c = Datos_Configuracion::Configuracion;
    // Without a loaded configuration the images are made as pictures and not as bitmaps.
    o.Bitmap = c && c->PrintBmp;
    o.AnchoBmp = AnchoBmp;
    o.AltoBmp = AltoBmp;
    return o;
}

void TImpreso_Form::RehaceDataset(db::TClientDataSet& Dataset, const QStringList& Definiciones)
{
    GeneralTable::ClientDataset_Initialize(&Dataset, Definiciones);
}

void TImpreso_Form::PosicionaTablas()
{
    General::AbortMsgIf(!Data || !FTablaCab || !FTablaLin,
                        QStringLiteral("No están abiertas las tablas del diario."));
    // The settings are read from the current record of this table, for instance by MensajeDiario,
    // so it is put on its first one here.
    Data->ConfigurAUX.First();
    GeneralApollo::TApolloTable2* principal = Global::Diario_TablaCabecera(FDiario);
    const int registro = principal ? principal->RecNo() : 0;
    // The reading is taken once and kept: a second call while it is held only places the tables
    // again. After SueltaDocumento the next call takes a new one.
    if (!FLectura && principal) {
        auto lectura = std::make_unique<Documento::TLecturaDocumento>(FDiario);
        lectura->Toma(registro, GeneralTable::TablaCampo_GetAsString(principal, QStringLiteral("NUMERO"), QString()),
                      GeneralTable::TablaCampo_GetAsInteger(principal, QStringLiteral("VERSION?"), 0));
        // Handed to the form only after Toma has returned. If Toma throws, the local pointer frees
        // the object and FLectura stays empty.
        FLectura = std::move(lectura);
    }
    // The auxiliary header is placed by the record number of the main table, so both must number
    // their records alike. The main table's own position is not changed.
    FTablaCab->Go(registro);
    GeneralTable::Tabla_AbortSiNoEnRegistroValido(FTablaCab);
}

void TImpreso_Form::SueltaDocumento()
{
    // May be called when nothing is held; resetting an empty pointer does nothing.
    FLectura.reset();
}

QString TImpreso_Form::ClaveDocumento() const
{
    // Built from the record on which FTablaCab stands, so the tables must have been placed by
    // PosicionaTablas first.
    return Global::Diario_ClaveCabecera(
        GeneralTable::TablaCampo_GetAsString(FTablaCab, QStringLiteral("NUMERO"), QString()),
        GeneralTable::TablaCampo_GetAsInteger(FTablaCab, QStringLiteral("VERSION?"), 0), FDiario);
}

void TImpreso_Form::PonVariablesComunes()
{
    report::TVariables& v = Report.Variables();
    // Removes all variables of the report, so a printout must set its own after this call and not
    // before it.
    v.Clear();
    v.Set(QStringLiteral("iDiario"), int(FDiario));
    // The names given here are the ones the drawing code asks for. A role left out would make
    // ColorDe throw when the report is drawn.
    for (int rol = dicc_Fondo; rol <= dicc_LineasAtenuColumnas; ++rol)
        v.Set(DatosImpreso_ColorCual_Variable(TDatosImpreso_ColorCual(rol)), FPaleta[size_t(rol)]);
    Report.ClearFunctions();
    Report.AddFunction(QStringLiteral("Texto"), &FuncionTexto);
}

bool TImpreso_Form::Ejecuta(const QString& Fichero)
{
    return GlobalFastReport::FR_Ejecutar(Report, FParametrosFR, Fichero, true);
}

bool TImpreso_Form::GeneraYEjecuta(const std::function<void()>& Datos, const std::function<void()>& Disenya,
                                   const QString& Sufijo, const std::vector<db::TClientDataSet*>& Cerrar)
{
    // Closes the datasets however the function is left, by return or by an exception in any step.
    // Being declared first, it acts after the report has run, which still reads them. It holds a
    // reference to the caller's list, whose pointers must not be null.
    struct Cierra {
        const std::vector<db::TClientDataSet*>& Datasets;
        ~Cierra()
        {
            for (db::TClientDataSet* d : Datasets)
                d->Close();
        }
    } cierra{Cerrar};
    {
        // The inner block ends the waiting window as soon as the data is ready, before the design
        // and before the report appears.
        TDlgWorking espera(QStringLiteral("Por favor espere, generando datos"), false);
        Datos();
    }
    // From here on the work is done from the generated datasets, so the document is not held while
    // the user looks at the report. Disenya must therefore not count on FLectura.
    SueltaDocumento();
    Disenya();
    using namespace GeneralTable;
    // The file name comes from the current header record, so Datos and Disenya must leave
    // FTablaCab on the document being printed.
    return Ejecuta(NombreFichero(FDiario, TablaCampo_GetAsString(FTablaCab, QStringLiteral("NUMERO"), QString()),
                                 TablaCampo_GetAsInteger(FTablaCab, QStringLiteral("VERSION?"), 0), Sufijo));
}

// --- Shared routines -------------------------------------------------------------------------

QVariant FuncionTexto(const QVariantList& Args)
{
    // A wrong number of values is an error in the report's design and stops it with a message
    // instead of printing a wrong text.
    if (Args.size() != 3)
        throw EMessageAbort(QStringLiteral("Error en el informe: Texto pide tres valores."));
    return Global::Texto(Args[0].toInt(), Args[1].toInt(), Args[2].toInt());
}

bool Imprimir(bool Quiere, bool ResultadoSiNoQuiere, const std::function<bool()>& Genera)
{
    // An unwanted printout returns the caller's own result before any check is made, so a user
    // without the rights sees no message for something not requested.
    if (!Quiere)
        return ResultadoSiNoQuiere;
    try {
        // The checks stand inside the try and ahead of Genera: a refusal that throws is reported
        // like any other error, and no data has been generated by then.
        Global::CompruebaIniciado();
        Global::CompruebaPermiso(9, false);
        Global::CompruebaPermiso(15, false);
        return Genera();
    } catch (...) {
        // Nothing escapes from here: an exception is reported and becomes false, so a caller
        // printing several documents in a row can carry on with the next.
        Guard::reportCurrentException();
        return false;
    }
}

namespace {

QVariant variable(const report::TReport& Report, const QString& Variable)
{
    const QVariant v = Report.Variables().Value(Variable);
    // A missing variable stops the report by name. Otherwise an invalid QVariant would convert to
    // 0 or false and print a wrong colour or option without notice.
    if (!v.isValid())
        throw EMessageAbort(QStringLiteral("Error en el informe: falta la variable \"%1\".").arg(Variable));
    return v;
}

} // namespace

QColor TColores::operator()(const char* Rol) const
{
    // The role is given without its prefix: "Fondo" asks for the variable "Color_Fondo".
    return ColorDe(FReport, QStringLiteral("Color_") + QLatin1String(Rol));
}

QColor ColorDe(const report::TReport& Report, const QString& Variable)
{
    // Variables hold colours as integers, as PonVariablesComunes stores them; this turns one into
    // the QColor that drawing needs.
    return report::WinColor(variable(Report, Variable).toInt());
}

bool VariableBool(const report::TReport& Report, const QString& Variable)
{
    return variable(Report, Variable).toBool();
}

int VariableInt(const report::TReport& Report, const QString& Variable)
{
    return variable(Report, Variable).toInt();
}

void PonPaginaA4(report::TReport& Report)
{
    // A4 in millimetres. The wider left margin leaves 210 - 15 - 10 = 185 of width and 297 - 10 -
    // 10 = 277 of height, which layouts using this page must fit.
    report::TPageSetup& page = Report.Page();
    page.PaperWidth = 210;
    page.PaperHeight = 297;
    page.LeftMargin = 15;
    page.TopMargin = page.RightMargin = page.BottomMargin = 10;
    Report.SetTwoPass(true);
}

void PonTexto(db::TDataSet& Dataset, const QString& Campo, const QString& Texto)
{
    PonTexto(Dataset.FieldByName(Campo), Texto);
}

namespace {
TAvisoCifraCortada& avisoCifraCortada()
{
    // One handler for the whole program, created on first use. Setting another replaces it, and an
    // empty one turns the notice off.
    static TAvisoCifraCortada aviso;
    return aviso;
}
} // namespace

void PonTexto_AvisoCifraCortada(TAvisoCifraCortada Aviso) { avisoCifraCortada() = std::move(Aviso); }

bool EsCifra(const QString& Texto)
{
    // Markup is removed first, so that letters inside tags do not make a coloured figure look like
    // ordinary text.
    static const QRegularExpression etiquetas(QStringLiteral("<[^>]*>"));
    const QString t = QString(Texto).remove(etiquetas);
    bool digito = false;
    // One character outside digits, spaces and the listed signs settles it as text. "1.250,00 €"
    // and "1200x800" are figures, "12 kg" is not, and "-" is not either because it has no digit.
    for (QChar c : t) {
        if (c.isDigit())
            digito = true;
        else if (!c.isSpace() && !QStringLiteral(".,-+%/()[]x\u20ac\u00b2").contains(c))
            return false;
    }
    return digito;
}

void PonTexto(db::TField* Campo, const QString& Texto)
{
    // A field of size 0 is taken as having no limit, so its text is never cut.
    const bool corta = Campo->Size() > 0 && Texto.size() > Campo->Size();
    // A cut word is still recognisable, but a cut figure reads as another one: "12.345,67" in a
    // field of 6 becomes "12.345". So the handler is told of figures alone, with the full text,
    // before the field is written.
    if (corta && avisoCifraCortada() && EsCifra(Texto))
        avisoCifraCortada()(*Campo, Texto);
    Campo->SetAsString(corta ? Texto.left(Campo->Size()) : Texto);
}

void PonCamposDocumento(db::TDataSet& Cabeceras, db::TDataSet* TablaCab)
{
    using namespace GeneralTable;
    // Fills the current record of Cabeceras and does not post it; the caller prepares the record
    // and completes it.
    PonTexto(Cabeceras, QStringLiteral("CABNUMERO"),
             Global::Diario_NumeroYVersion(
                 General::Str_Trim(TablaCampo_GetAsString(TablaCab, QStringLiteral("NUMERO"), QString())),
                 TablaCampo_GetAsInteger(TablaCab, QStringLiteral("VERSION?"), 0)));
    PonTexto(Cabeceras, QStringLiteral("CABFECHA"),
             General::Date_ToStrDMY(TablaCampo_GetAsDate(TablaCab, QStringLiteral("FECHA"), 0)));
    PonTexto(Cabeceras, QStringLiteral("CABFECHAPR"),
             General::Date_ToStrDMY(TablaCampo_GetAsDate(TablaCab, QStringLiteral("FECHAPREV?"), 0)));
    // Written only for a credit note; otherwise the field is left as the caller's new record has
    // it.
    if (TablaCampo_GetAsBoolean(TablaCab, QStringLiteral("ABONO?"), false))
        PonTexto(Cabeceras, QStringLiteral("CABABONO"), QStringLiteral("ABONO"));
    PonTexto(Cabeceras, QStringLiteral("CABUSUARIO"),
             General::Str_Trim(TablaCampo_GetAsString(TablaCab, QStringLiteral("USUARIO"), QString())));
    const int prioridad = TablaCampo_GetAsInteger(TablaCab, QStringLiteral("PRIORIDAD?"), 0);
    // The range is checked before the cast, so a number that is no priority leaves the field
    // untouched instead of asking for the text of an unknown value.
    if (prioridad >= dpdBaja && prioridad <= dpdAlta)
        PonTexto(Cabeceras, QStringLiteral("CABPRIORID"),
                 DatosDocumentoPrioridad_Texto(TDatosDocumentoPrioridad(prioridad), 0));
    QString operario;
    // The operator is looked up only when labour is kept in the header. In the other cases the
    // name stays empty, and that empty text is what is stored below.
    if (TablaCampo_GetAsInteger(TablaCab, QStringLiteral("MANOQUE?"), 0) == dmodEnCabecera)
        Global::Operario_Nombre(TablaCampo_GetAsString(TablaCab, QStringLiteral("MANOCOPE?"), QString()), operario);
    PonTexto(Cabeceras, QStringLiteral("CABOPERARI"), General::Str_NameCase(operario));
}

TPieDocumento PonImportesPie(db::TDataSet& Cabeceras, const TDatos_DiarioCostesEImportesCabecera& Cab)
{
    // Every figure in cents as the editor shows it, so that the row adds up
    // as printed (the amounts may carry fractions of a cent).
    const TPieDocumento pie = Cab.Pie();
    PonTexto(Cabeceras, QStringLiteral("PIEPTJSDTO"), Cab.FCadenaDescuentoLarga);
    PonTexto(Cabeceras, QStringLiteral("PIEIMPLINE"), Global::TextoNumero2Dec(pie.Lineas));
    PonTexto(Cabeceras, QStringLiteral("PIEIMPBASE"), Global::TextoImporte2Dec(pie.Base));
    PonTexto(Cabeceras, QStringLiteral("PIEIMPIVA"), Global::TextoNumero2Dec(pie.Iva));
    PonTexto(Cabeceras, QStringLiteral("PIEPTJIVA"), General::Discounts_ToStr(Cab.FPtjIva, Cab.FPtjRec, 0, 0));
    PonTexto(Cabeceras, QStringLiteral("PIEIMPRETE"), Global::TextoNumero2Dec(pie.Ret));
    PonTexto(Cabeceras, QStringLiteral("PIEPTJRETE"), General::Discounts_ToStr(Cab.FPtjRet, 0, 0, 0));
    // The discount is printed with its sign turned, 25 as -25, so that the amounts can be added
    // along the row. The percentage text gets its sign separately below.
    PonTexto(Cabeceras, QStringLiteral("PIEIMPDTO"), Global::TextoNumero2Dec(-pie.Descuento));
    PonTexto(Cabeceras, QStringLiteral("PIEPTJDTO"), TextoDescuentoPie(Cab.FCadenaDescuentoCorta));
    // Returned so that the caller can go on with the same rounded figures and not round the
    // header's amounts again.
    return pie;
}

QString TextoDescuentoPie(const QString& Corto)
{
    // The sign goes before the figure, inside the brackets of a hidden one;
    // a text without figures ("Varios") takes none.
    const qsizetype cifra = Corto.startsWith(u'[') ? 1 : 0;
    // The length is tested first, so an empty text or a lone "[" is returned as it is without
    // reading past its end. "10%" becomes "-10%" and "[10%]" becomes "[-10%]".
    if (Corto.size() <= cifra || !Corto[cifra].isDigit())
        return Corto;
    return QString(Corto).insert(cifra, u'-');
}

QString MensajeDiario(TDatosDiario Diario, bool Interno)
{
    // The flag and the text of each journal's message; invoices have no
    // internal one.
    struct TMensaje {
        const char* Si;
        const char* Texto;
    };
    static constexpr TMensaje kCliente[] = {
        {"MENSPREEXL", "MENSPREEXT"}, {"MENSPEDEXL", "MENSPEDEXT"},
        {"MENSALBEXL", "MENSALBEXT"}, {"MENSFACEXL", "MENSFACEXT"}};
    static constexpr TMensaje kInterno[] = {
        {"MENSPREINL", "MENSPREINT"}, {"MENSPEDINL", "MENSPEDINT"}, {"MENSALBINL", "MENSALBINT"}};
    // Position in the lists, counted from quotes at 0. Invoices are 3, which the limit of 3 for
    // internal messages turns away, so kInterno is never read past its third entry.
    const int i = int(Diario) - int(dd_Presupuestos);
    if (!Data || i < 0 || i >= (Interno ? 3 : 4))
        return {};
    const TMensaje& m = Interno ? kInterno[i] : kCliente[i];
    db::TDataSet* cfg = &Data->ConfigurAUX;
    // The flag rules over the text: a message that is stored but switched off gives an empty
    // result. Both are read from the current settings record, which PosicionaTablas has put on the
    // first.
    if (!GeneralTable::TablaCampo_GetAsBoolean(cfg, QLatin1String(m.Si) + QStringLiteral("?"), false))
        return {};
    return GeneralTable::TablaCampo_GetAsString(cfg, QLatin1String(m.Texto) + QStringLiteral("?"), QString());
}

} // namespace talvex::DiarioPresupuestos_Impreso
