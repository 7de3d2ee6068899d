/*
 * Runs the dialog that edits the program options kept in the configuration record and in
 * TALVEX.INI. The constructor builds the pages, and Form_OnShow puts the record in edit state and
 * copies it into working data: FValores for the plain fields, byte arrays for the logos and three
 * objects for the blobs. Edits change those copies, except the footers, which are bound to the
 * record itself. FValidando must be off while code fills the controls, because their handlers
 * write to FValores. Saving goes through Form_OnCloseQuery, which checks everything and hands the
 * copies to Guarda; after that Abrir reloads the program-wide configuration.
 */
#include "shell/Opciones_Programa.h"

#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "controls/General_Controls.h"
#include "controls/inputs/ButtonGlyphs.h"
#include "controls/inputs/DbRichEditExt.h"
#include "controls/dialogs/DlgBase.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_Labels.h"
#include "controls/runtime/General_Screen.h"
#include "controls/drawing/ImageExt.h"
#include "controls/inputs/MyButton.h"
#include "controls/grids/MyDrawGrid.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Typed.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "documents/Global_Configuracion.h"
#include "shell/Global_Tablas.h"
#include "shell/Main.h"
#include "shell/Opciones_Programa_EditDistanciaVidrio.h"
#include "shell/Shell_Formas.h"
#include "store/Data.h"
#include "store/Data_Schema.h"
#include "store/Datos_Configuracion.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Direcciones.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"

#include <QBuffer>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace talvex {

using namespace Opciones_Programa;
using Datos_Configuracion::TDatos_Configuracion;

namespace {

// Hooks through which other modules supply their dialogs, empty until the setters at the end
// install them. Without gBeneficios or gCondicion the matching buttons are disabled; without
// gElegirColor the colour grids fall back to QColorDialog.
TAbrirBeneficios gBeneficios;
TAbrirCondicion gCondicion;
TElegirColor gElegirColor;

// Footer fields in the order of the pages. creaPies reaches them by position (its Desde plus the
// place on the page), so index 3 is the first footer of the order page; moving an entry moves its
// editor to another page or heading.
const char* const kPies[9] = {"MENSPREEXT", "MENSPREINT", "MENSPREPRT", "MENSPEDEXT", "MENSPEDINT",
                              "MENSPEDPRT", "MENSALBEXT", "MENSALBINT", "MENSFACEXT"};

QString nombreControl(const QString& campo) { return QStringLiteral("Ed_") + campo; }

// Writes a fixed number of decimals with a decimal comma and no thousands separator: 1234.5 with 2
// decimals gives "1234,50". The 'f' format yields at most one point, so replacing points cannot
// touch anything else.
QString textoNumero(double v, int decimales)
{
    return QString::number(v, 'f', decimales).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The text of value v of an enumerated field (its number when the language
// texts have none).
QString textoEnumerado(const QString& campo, int v)
{
    using namespace Datos;
    QString t;
    const QByteArray c = campo.toLatin1();
    if (c == "MANODETA") t = DatosManoObra_Detalle_Texto(TDatosManoObra_Detalle(v), 0);
    else if (c == "PTJBENDETA") t = DatosPtjBeneficio_Detalle_Texto(TDatosPtjBeneficio_Detalle(v), 0);
    else if (c == "PTJDTODETA") t = DatosPtjDescuento_Detalle_Texto(TDatosPtjDescuento_Detalle(v), 0);
    else if (c == "PTJBENQUE") t = DatosPtjBeneficio_Que_Texto(TDatosPtjBeneficio_Que(v), 0);
    else if (c == "PTJDTOQUEC") t = DatosPtjDescuento_QueCab_Texto(TDatosPtjDescuento_QueCab(v), 0, true);
    else if (c == "DPTPERTIP") t = DatosDptPerfiles_Que_Texto(TDatosDptPerfiles_Que(v), 0);
    else if (c == "DPTOFETIP") t = DatosDptOfertas_Que_Texto(TDatosDptOfertas_Que(v), 0);
    else if (c == "MANOQUE") t = DatosManoObra_Donde_Texto(TDatosManoObra_Donde(v), 0);
    else if (c == "MANOQSEI" || c == "MANOQSEE" || c == "MANOQREC")
        t = DatosManoObra_Como_Texto(TDatosManoObra_Como(v), 0);
    else if (c == "JUNQUILLOS") t = DatosEstructura_Junquillos_Texto(TDatosEstructura_Junquillos(v), 0);
    else if (c == "SELLADO") t = DatosEstructura_Sellado_Texto(TDatosEstructura_Sellado(v), 0);
    else if (c == "ANGUJUNTAC") t = DatosEstructura_JuntaCentral_Texto(TDatosEstructura_JuntaCentral(v), 0);
    else if (c == "PUERTACERR") t = DatosEstructura_Cerradura_Texto(TDatosEstructura_Cerradura(v), 0);
    else if (c == "CANAL16") t = DatosEstructura_Canal16_Texto(TDatosEstructura_Canal16(v), 0);
    else if (c == "CALIDAD") t = DatosEstructura_Calidad_Texto(TDatosEstructura_Calidad(v), 0);
    else if (c == "EMPLOGOTAM") t = DatosEmpresaLogo_Tamanyo_Texto(TDatosEmpresaLogo_Tamanyo(v), 0);
    // A field missing from the chain above leaves t empty, so it falls back to the number as well,
    // and a combo entry is not left blank.
    return t.trimmed().isEmpty() ? QString::number(v) : t;
}

// The colour value holds red in the lowest byte, then green, then blue, the reverse of the usual
// RRGGBB reading. 0xFF8000 therefore gives red 0, green 128 and blue 255; bits above the 24th are
// ignored. The colour grids pack the value back in the same order.
QColor colorWindows(qint32 v)
{
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// How the first cell of a colour row is painted. Fondo and Letra are positions in the palette, not
// colour values; the drawing code replaces a 0 by the row's own position and looks the colour up
// at painting time, so a sample follows later changes of the colours it borrows.
struct TMuestra {
    QString Texto;
    int Fondo;   // palette colour, 0 for the grid's own
    int Letra;
    bool Negrita;
};

// The sample of a colour row: structure grids 0 and 1, printout grids 2 and 3.
TMuestra muestra(int grid, int fila)
{
    const QString texto = QStringLiteral("Texto"), cruz = QStringLiteral("XXXXXXXXXX");
    // Rows count from 1 here, as the colours do. In the structure grids, rows 1 to 20 are a plain
    // fill of their own colour, row 21 is text in colour 21 over colour 20, and the row after it
    // is a hatch in colour 22 over colour 1.
    if (grid < 2) {
        if (fila <= 20)
            return {QString(), fila, 0, false};
        return fila == 21 ? TMuestra{texto, 20, 21, false} : TMuestra{cruz, 1, 22, false};
    }
    if (fila <= 6)
        return {QString(), fila, 0, false};
    if (fila <= 15) {
        // Rows 7 to 15 show text in their own colour over one of the fills 1 to 6. Row 7 takes
        // fondos[0], fill 1; row 12 takes fondos[5], fill 6; row 13 starts again at fill 1.
        static const int fondos[] = {1, 2, 3, 4, 5, 6, 1, 2, 3};
        return {texto, fondos[fila - 7], fila, false};
    }
    if (fila <= 21) {
        // Rows 16 to 21 are the same idea in bold over fills 1 to 3: row 18 takes fondos[2], fill
        // 3, and row 19 goes back to fill 1.
        static const int fondos[] = {1, 2, 3, 1, 2, 3};
        return {texto, fondos[fila - 16], fila, true};
    }
    // Hatched rows from 22 on. The table has five entries, so it serves rows 22 to 26; a further
    // printout colour needs its own entry here, or the index would run past the end.
    static const int fondos[] = {1, 1, 2, 3, 5};
    return {cruz, fondos[fila - 22], fila, false};
}

// The grid number picks the palette: 0 screen structures, 1 printed structures, 2 colour
// printouts, and the default branch stands for 3, grey printouts. The index i starts at 1, so
// callers pass the grid line plus one.
qint32 colorDe(const TDatos_Configuracion& c, int grid, int i)
{
    switch (grid) {
    case 0: return c.Colores_EstructuraPan_Get(i);
    case 1: return c.Colores_EstructuraImp_Get(i);
    case 2: return c.Colores_ImpresoColor_Get(i);
    default: return c.Colores_ImpresoGris_Get(i);
    }
}

// Counterpart of colorDe. The two switches must pair the same grid number with the same palette,
// or a chosen colour would be written to one palette and painted from another.
void ponColor(TDatos_Configuracion& c, int grid, int i, qint32 v)
{
    switch (grid) {
    case 0: c.Colores_EstructuraPan_Set(i, v); break;
    case 1: c.Colores_EstructuraImp_Set(i, v); break;
    case 2: c.Colores_ImpresoColor_Set(i, v); break;
    default: c.Colores_ImpresoGris_Set(i, v); break;
    }
}

// Sizes of the configuration object by key, in the order of the page.
struct TTamanyo {
    // Root of the names built for the row: the label is "Lb_" plus Clave, and the boxes are stored
    // in FTamanyos under Clave plus "_W" and "_H". It has to be unique in the table.
    const char* Clave;
    const char* Titulo;
    // W and H are pointers to members, applied as c.*t.W, so one loop can show, read back and
    // reset the sizes without naming each one.
    int TDatos_Configuracion::*W;
    int TDatos_Configuracion::*H;
    // True for the sizes that depend on the EdPrintBmp check: they are hidden while it is off and
    // get their standard values when it is switched on.
    bool Impreso;
};

// The printed sizes must stay together after the others. creaApariencia places the EdPrintBmp
// check just before the first printed entry, so an ordinary size listed later would appear beneath
// a check that does not govern it.
const TTamanyo kTamanyos[] = {
    {"Articulo", "Previsualización de artículos", &TDatos_Configuracion::Previsual_Articulo_W,
     &TDatos_Configuracion::Previsual_Articulo_H, false},
    {"Estructura", "Previsualización de estructuras", &TDatos_Configuracion::Previsual_Estructura_W,
     &TDatos_Configuracion::Previsual_Estructura_H, false},
    {"Dwg", "Imágenes de dibujos DWG", &TDatos_Configuracion::Conversion_Dwg_W,
     &TDatos_Configuracion::Conversion_Dwg_H, false},
    {"OfertaCliente", "Oferta al cliente", &TDatos_Configuracion::PrintBmp_OfertaCliente_W,
     &TDatos_Configuracion::PrintBmp_OfertaCliente_H, true},
    {"OfertaClienteRes", "Oferta al cliente resumida", &TDatos_Configuracion::PrintBmp_OfertaClienteRes_W,
     &TDatos_Configuracion::PrintBmp_OfertaClienteRes_H, true},
    {"OfertaConstru", "Oferta a constructora", &TDatos_Configuracion::PrintBmp_OfertaConstru_W,
     &TDatos_Configuracion::PrintBmp_OfertaConstru_H, true},
    {"UsoInterno", "Uso interno", &TDatos_Configuracion::PrintBmp_UsoInterno_W,
     &TDatos_Configuracion::PrintBmp_UsoInterno_H, true},
    {"HojaTaller", "Hoja de taller", &TDatos_Configuracion::PrintBmp_HojaTaller_W,
     &TDatos_Configuracion::PrintBmp_HojaTaller_H, true},
};

// One place for the path, because the form loads this file, Guarda receives the same path on
// saving and Abrir reads it again afterwards.
QString ficheroIni()
{
    return QDir(Global::CarpetaPrograma()).filePath(QStringLiteral("TALVEX.INI"));
}

// The name of a code in its master, and its chooser (none for countries).
QString nombreDeCodigo(const QString& campo, const QString& codigo)
{
    // A field without a branch here gives an empty name. validaCampo reads an empty name as an
    // unknown code, so the result decides validation as well as what the name panel shows.
    QString n;
    if (campo == QLatin1String("FORMAPAGO")) Global::Formaspa_Nombre(codigo, n);
    else if (campo == QLatin1String("TIPOIVA")) Global::Ivas_Nombre(codigo, n);
    else if (campo == QLatin1String("MANOCOPE")) Global::Operario_Nombre(codigo, n);
    else if (campo == QLatin1String("VIDRIO")) Global::Vidrios_Nombre(codigo, n);
    else if (campo == QLatin1String("EMPPAIS")) Global::Paises_Nombre(codigo, n);
    return n;
}

// Lets the user pick a code; codigo goes in as typed and comes out as chosen. False means that
// nothing was chosen or that the field has no chooser, and validaCampo then refuses the typed
// code.
bool eligeCodigo(const QString& campo, QString& codigo)
{
    if (campo == QLatin1String("FORMAPAGO")) return Global::Formaspa_Selecciona(&codigo);
    if (campo == QLatin1String("TIPOIVA")) return Global::Ivas_Selecciona(&codigo);
    if (campo == QLatin1String("MANOCOPE")) return Global::Operario_Selecciona(&codigo);
    if (campo == QLatin1String("VIDRIO")) return Global::Vidrios_Selecciona(&codigo);
    return false;
}

// The fields that validaCampo treats as codes. One added here needs a branch in nombreDeCodigo
// too, or each code typed in it would count as unknown.
const QStringList& camposCodigo()
{
    static const QStringList k = {"FORMAPAGO", "TIPOIVA", "MANOCOPE", "VIDRIO", "EMPPAIS"};
    return k;
}

// These names serve three purposes: columns read from the operator's table, keys written in
// FValores and boxes refreshed by muestraValores. They must therefore be spelled alike in both
// tables.
const QStringList& camposCosteOperario()
{
    static const QStringList k = {"MANOCELA", "MANOCCOL", "MANOCSEI", "MANOCSEE", "MANOCREC", "MANOCOTR"};
    return k;
}

// The operator's six labour costs, read on the table's read-only twin.
bool copiaCostesOperario(const QString& codigo, TValores& valores)
{
    // False, with valores untouched, when there is no data module, the table is closed or the
    // operator is not found. The code is trimmed and then padded to 4 characters for the search.
    db::TApolloTable* t = Data ? &Data->OperarioAUX : nullptr;
    if (!t || !t->Active() ||
        !GeneralApollo::Apollo_Busca(t, QStringLiteral("COD"), General::Str_PadRight(codigo.trimmed(), 4)))
        return false;
    // A cost column missing from the operator's table is skipped, so that cost keeps the value it
    // had.
    for (const QString& c : camposCosteOperario())
        if (const db::TField* f = t->FindField(c))
            valores.insert(c, f->AsFloat());
    return true;
}

TMyDrawGrid_Column columna(const QString& texto, int ancho, Qt::Alignment alineacion)
{
    TMyDrawGrid_Column c;
    c.Text = texto;
    c.Width = ancho;
    c.Alignment = alineacion;
    return c;
}

// The object name matters beyond looks: Form_OnShow finds the supplier buttons by grid name,
// underscore and glyph, such as "Proveedores_Grid_ADD", to switch them off when their dialog is
// not installed.
TMyButton* botonGlifo(QWidget* parent, const QString& nombre, const QString& glifo, const QString& hint)
{
    auto* b = new TMyButton(parent);
    b->setObjectName(nombre);
    b->SetGlyph(ButtonGlyphs::Load(QStringLiteral("BUTTON_") + glifo));
    b->SetNumGlyphs(2);
    b->setFixedSize(36, 28);
    Shell_Hint(b, hint);
    return b;
}

} // namespace

// --- Building the pages -------------------------------------------------------------

namespace {

// Builds the field controls of a page into a grid of label and control rows.
class TConstructor {
public:
    // Keeps references to the form's own maps, so a control made here is registered under its
    // field name at once; the form's constructor later walks those maps to connect the handlers.
    // Grupo has to be called before the other methods, because there is no grid to add to until
    // then.
    TConstructor(QWidget* pagina, QMap<QString, QWidget*>& controles, QMap<QString, QLabel*>& nombres)
        : FPagina(pagina), FControles(controles), FNombres(nombres)
    {
    }
    // Starts a new box and makes its grid the current one, with rows counted again from 0.
    // Whatever is built next goes into this group until Grupo is called again.
    QGridLayout* Grupo(QLayout* destino, const QString& titulo)
    {
        auto* g = new QGroupBox(titulo, FPagina);
        FRejilla = new QGridLayout(g);
        FFila = 0;
        destino->addWidget(g);
        return FRejilla;
    }
    // Puts the label in the current row without moving on, so that Combo and Edit can place their
    // control beside it and advance the row themselves. The "Lb_" name lets aplicaVisibilidad hide
    // the label together with its control.
    QLabel* Etiqueta(const QString& campo, const QString& texto)
    {
        auto* l = new QLabel(texto, FPagina);
        l->setObjectName(QStringLiteral("Lb_") + campo);
        FRejilla->addWidget(l, FFila, 0);
        return l;
    }
    // The combo is created empty. Its entries need the record or the language texts, so
    // Form_OnShow or muestraValores adds them, with the stored value as item data.
    QComboBox* Combo(const QString& campo, const QString& texto, int ancho = 220)
    {
        QLabel* l = Etiqueta(campo, texto);
        auto* c = new QComboBox(FPagina);
        c->setObjectName(nombreControl(campo));
        l->setBuddy(c);
        c->setMinimumWidth(ancho);
        FRejilla->addWidget(c, FFila++, 1, 1, 2);
        FControles.insert(campo, c);
        return c;
    }
    // With conNombre a sunken panel in the third column shows the name belonging to the code. It
    // is registered in FNombres, from which muestraNombres refills it.
    QLineEdit* Edit(const QString& campo, const QString& texto, int ancho, bool conNombre = false)
    {
        QLabel* l = Etiqueta(campo, texto);
        auto* e = new QLineEdit(FPagina);
        e->setObjectName(nombreControl(campo));
        // The label names the box in what its checks say.
        l->setBuddy(e);
        e->setFixedWidth(ancho);
        FRejilla->addWidget(e, FFila, 1);
        if (conNombre) {
            auto* n = Shell_Etiqueta(FPagina, QStringLiteral("Nombre_") + campo, QString());
            n->setFrameShape(QFrame::Panel);
            n->setFrameShadow(QFrame::Sunken);
            n->setMinimumWidth(200);
            FRejilla->addWidget(n, FFila, 2);
            FNombres.insert(campo, n);
        }
        ++FFila;
        FControles.insert(campo, e);
        return e;
    }
    // The text belongs to the check itself and spans the three columns, so there is no separate
    // "Lb_" label; the code that hides fields allows for that.
    QCheckBox* Check(const QString& campo, const QString& texto)
    {
        auto* c = new QCheckBox(texto, FPagina);
        c->setObjectName(nombreControl(campo));
        FRejilla->addWidget(c, FFila++, 0, 1, 3);
        FControles.insert(campo, c);
        return c;
    }
    QGridLayout* Rejilla() const { return FRejilla; }
    // The next free row, by reference. A caller that wants to add something beside the control
    // just built uses Fila() - 1.
    int& Fila() { return FFila; }

private:
    QWidget* FPagina;
    QMap<QString, QWidget*>& FControles;
    QMap<QString, QLabel*>& FNombres;
    QGridLayout* FRejilla = nullptr;
    int FFila = 0;
};

// The object name must match the permission table in Form_OnShow, which looks pages up by it to
// remove those the user may not see.
QWidget* nuevaPagina(QTabWidget* paginas, const QString& nombre, const QString& titulo)
{
    auto* p = new QWidget(paginas);
    p->setObjectName(nombre);
    paginas->addTab(p, titulo);
    return p;
}

} // namespace

// The working objects are created in the initializer list because creaPies already binds its
// editors to FFuente while the pages are being built. No data is read here; that waits for
// Form_OnShow.
TOpciones_Programa_Form::TOpciones_Programa_Form(QWidget* parent)
    : TForm(parent),
      FConfiguracion(std::make_unique<TDatos_Configuracion>()),
      FDistancias(std::make_unique<TDatos_DistanciasVidrios>()),
      FCondiciones(std::make_unique<TDatos_CondicionesProveedores>()),
      FFuente(std::make_unique<db::TDataSource>())
{
    setObjectName(QStringLiteral("Opciones_Programa_Form"));
    setWindowTitle(QStringLiteral("Opciones del programa"));
    auto* layout = new QVBoxLayout(this);
    Paginas = new QTabWidget(this);
    Paginas->setObjectName(QStringLiteral("Paginas"));
    layout->addWidget(Paginas);
    // The order of these calls is the order of the tabs.
    creaGeneral1();
    creaGeneral2();
    creaEmpresa();
    creaPies();
    creaCarpetas();
    creaApariencia();
    creaColores();
    const TBarraBotones b = Shell_BarraBotones(this, layout, false);
    ButtonSave = b.Save;
    ButtonExit = b.Exit;

    // Has to come after all the pages are built, since it connects what they registered in
    // FControles, including the footer checks from creaPies. Controls that belong to the
    // configuration object are not in this map and are read by Configuracion_Aplica.
    for (auto c = FControles.cbegin(); c != FControles.cend(); ++c) {
        const QString campo = c.key();
        if (auto* combo = qobject_cast<QComboBox*>(c.value())) {
            // QComboBox emits activated on a choice by the user, not when code sets the index. The
            // value stored is the item data, not its position: the enumerated values start at 1,
            // and the header discount list changes its entries.
            connect(combo, &QComboBox::activated, this, [this, campo, combo] {
                if (!FValidando)
                    return;
                FValores.insert(campo, combo->currentData());
                cambioCampo(campo);
            });
        } else if (auto* check = qobject_cast<QCheckBox*>(c.value())) {
            // Unlike activated, toggled also fires when code calls setChecked, so this test of
            // FValidando is what keeps the filling of the form from writing back into FValores. No
            // derived fields hang from the checks, so cambioCampo is not called.
            connect(check, &QCheckBox::toggled, this, [this, campo](bool v) {
                if (FValidando)
                    FValores.insert(campo, v);
            });
        } else if (auto* edit = qobject_cast<QLineEdit*>(c.value())) {
            // Text boxes reach FValores through validaCampo, on losing the focus, so half-typed
            // text is not stored.
            General::Control_SetExitCheck(edit, [this, campo] { validaCampo(campo); });
        }
    }
}

TOpciones_Programa_Form::~TOpciones_Programa_Form()
{
    // Never leave the record in edit state: a later move would post it.
    Guard::run([this] { Form_OnHide(); });
}

void TOpciones_Programa_Form::creaGeneral1()
{
    QWidget* p = nuevaPagina(Paginas, QStringLiteral("PaginaGeneral1"), QStringLiteral("General 1"));
    auto* columnas = new QHBoxLayout(p);
    auto* izq = new QVBoxLayout;
    auto* der = new QVBoxLayout;
    columnas->addLayout(izq);
    columnas->addLayout(der);
    TConstructor k(p, FControles, FNombres);
    k.Grupo(izq, QStringLiteral("General"));
    k.Check(QStringLiteral("USUACTMODI"), QStringLiteral("Anotar el usuario también al modificar un registro"));
    k.Combo(QStringLiteral("PTJDTODETA"), QStringLiteral("Detalle de descuentos"));
    k.Combo(QStringLiteral("MANODETA"), QStringLiteral("Detalle de mano de obra"));
    k.Combo(QStringLiteral("PTJBENDETA"), QStringLiteral("Detalle de beneficios"));

    k.Grupo(izq, QStringLiteral("Valores por defecto de la cabecera"));
    k.Edit(QStringLiteral("TIPOIVA"), QStringLiteral("Tipo de IVA"), 60, true);
    k.Edit(QStringLiteral("FORMAPAGO"), QStringLiteral("Forma de pago"), 60, true);
    k.Combo(QStringLiteral("PTJBENQUE"), QStringLiteral("Beneficio"));
    k.Edit(QStringLiteral("PTJBENUNI1"), QStringLiteral("% Beneficio"), 80);
    ButtonDesglose = new TMyButton(p);
    ButtonDesglose->setObjectName(QStringLiteral("ButtonDesglose"));
    ButtonDesglose->SetCaption(QStringLiteral("Desglose"));
    // Shares the row of the percentage box just added, in the third column. aplicaVisibilidad
    // shows one or the other: the box when PTJBENQUE is 1, this button when it is 2.
    k.Rejilla()->addWidget(ButtonDesglose, k.Fila() - 1, 2, Qt::AlignLeft);
    connect(ButtonDesglose, &TMyButton::clicked, this, [this] {
        // The hook edits FValores directly and returns true when there is something to show again.
        // The empty second argument means no particular category; validaTodo passes the one that
        // is out of range.
        if (gBeneficios && gBeneficios(FValores, QString()))
            muestraValores();
    });
    k.Edit(QStringLiteral("PTJBENUNI2"), QStringLiteral("% Beneficio 2"), 80);
    k.Combo(QStringLiteral("PTJDTOQUEC"), QStringLiteral("Descuento"));

    k.Grupo(izq, QStringLiteral("Estructuras"));
    k.Edit(QStringLiteral("VIDRIO"), QStringLiteral("Vidrio"), 130, true);
    k.Combo(QStringLiteral("JUNQUILLOS"), QStringLiteral("Junquillos"));
    k.Combo(QStringLiteral("SELLADO"), QStringLiteral("Sellado"));
    k.Combo(QStringLiteral("ANGUJUNTAC"), QStringLiteral("Junta central"));
    k.Combo(QStringLiteral("PUERTACERR"), QStringLiteral("Puertas"));
    k.Combo(QStringLiteral("CANAL16"), QStringLiteral("Canal 16"));
    k.Combo(QStringLiteral("CALIDAD"), QStringLiteral("Calidad"));
    k.Check(QStringLiteral("MICROVENTI"), QStringLiteral("Microventilación"));
    izq->addStretch();

    k.Grupo(der, QStringLiteral("Despuntes y optimización"));
    k.Combo(QStringLiteral("DPTPERTIP"), QStringLiteral("Despuntes de perfiles"));
    k.Check(QStringLiteral("DPTPERPRO"), QStringLiteral("Prorratear los despuntes"));
    k.Check(QStringLiteral("DPTPROIMP"), QStringLiteral("Prorratear por importes"));
    k.Combo(QStringLiteral("DPTOFETIP"), QStringLiteral("Ofertas"));
    k.Check(QStringLiteral("DPTOFEPRO"), QStringLiteral("Prorratear las ofertas"));
    k.Edit(QStringLiteral("DPTPTJMED"), QStringLiteral("% Despunte fijo"), 80);
    k.Edit(QStringLiteral("DPTOPTEXC"), QStringLiteral("% Despunte excesivo"), 80);
    k.Edit(QStringLiteral("DPTOPTEXTO"), QStringLiteral("% Barras con despunte excesivo"), 80);
    // Not one of the enumerated combos: its values start at 0 and are plain numbers, so
    // Form_OnShow fills it separately.
    k.Combo(QStringLiteral("DPTOPTNIV"), QStringLiteral("Nivel de optimización"), 80);
    k.Check(QStringLiteral("DPTOPTSEP"), QStringLiteral("Optimizar las líneas por separado"));
    k.Edit(QStringLiteral("DPTMEDBAR"), QStringLiteral("Medida de la barra"), 80);
    k.Edit(QStringLiteral("DPTMEDSIE"), QStringLiteral("Grosor de la sierra"), 80);
    k.Edit(QStringLiteral("DPTMEDDES"), QStringLiteral("Despunte en cada extremo"), 80);

    k.Grupo(der, QStringLiteral("Mano de obra"));
    k.Combo(QStringLiteral("MANOQUE"), QStringLiteral("Se indica en"));
    k.Combo(QStringLiteral("MANOQSEI"), QStringLiteral("Sellado interior"));
    k.Combo(QStringLiteral("MANOQSEE"), QStringLiteral("Sellado exterior"));
    k.Combo(QStringLiteral("MANOQREC"), QStringLiteral("Recercado"));
    // Leaving this box with a different operator overwrites the six cost boxes below with that
    // operator's costs; see validaCampo.
    k.Edit(QStringLiteral("MANOCOPE"), QStringLiteral("Operario"), 60, true);
    k.Edit(QStringLiteral("MANOCELA"), QStringLiteral("Coste elaboración"), 80);
    k.Edit(QStringLiteral("MANOCCOL"), QStringLiteral("Coste colocación"), 80);
    k.Edit(QStringLiteral("MANOCSEI"), QStringLiteral("Coste sellado interior"), 80);
    k.Edit(QStringLiteral("MANOCSEE"), QStringLiteral("Coste sellado exterior"), 80);
    k.Edit(QStringLiteral("MANOCREC"), QStringLiteral("Coste recercado"), 80);
    k.Edit(QStringLiteral("MANOCOTR"), QStringLiteral("Coste otros"), 80);
    der->addStretch();
}

void TOpciones_Programa_Form::creaGeneral2()
{
    QWidget* p = nuevaPagina(Paginas, QStringLiteral("PaginaGeneral2"), QStringLiteral("General 2"));
    auto* layout = new QVBoxLayout(p);
    // Builds one boxed grid with its column of buttons. Capturing by reference is fine for this
    // outer lambda because it runs inside creaGeneral2; the handlers it connects outlive the call,
    // so they capture by value.
    const auto grid = [&](const QString& nombre, const QString& titulo, const TMyDrawGrid_Columns& columnas) {
        auto* g = new QGroupBox(titulo, p);
        auto* gl = new QHBoxLayout(g);
        auto* d = new TMyDrawGrid(g);
        d->setObjectName(nombre);
        d->Columns_SetAll(columnas);
        d->SetEditMode(dgeemEditFull);
        d->SetOperationsOk((1u << dgeoShow) | (1u << dgeoEdit) | (1u << dgeoAdd) | (1u << dgeoDelete));
        // Both grids share Grid_Operacion, which tells them apart by comparing the grid pointer
        // with Proveedores_Grid.
        d->SetOnOperation([this](TMyDrawGrid* grid, TMyDrawGrid_Operation op, int linea) {
            Grid_Operacion(grid, op, linea);
        });
        gl->addWidget(d, 1);
        auto* botones = new QVBoxLayout;
        const struct {
            const char* Glifo;
            const char* Hint;
            TMyDrawGrid_Operation Op;
        } k[] = {{"ADD", "Pulse para añadir un registro (<Insert>)", dgeoAdd},
                 {"DELETE", "Pulse para eliminar el registro (<Supr>)", dgeoDelete},
                 {"EDIT", "Pulse para modificar el registro (<Intro>)", dgeoEdit},
                 {"SHOW", "Pulse para ver el registro (<Intro>)", dgeoShow}};
        for (const auto& b : k) {
            TMyButton* boton = botonGlifo(g, nombre + QLatin1Char('_') + QLatin1String(b.Glifo),
                                          QLatin1String(b.Glifo), QString::fromUtf8(b.Hint));
            // Copied out of the table because k is gone by the time the button is pressed.
            const TMyDrawGrid_Operation op = b.Op;
            connect(boton, &TMyButton::clicked, this, [d, op] { d->RunOperation(op); });
            botones->addWidget(boton);
        }
        botones->addStretch();
        gl->addLayout(botones);
        layout->addWidget(g);
        return d;
    };
    Proveedores_Grid = grid(QStringLiteral("Proveedores_Grid"), QStringLiteral("Condiciones de proveedores"),
                            {columna(QStringLiteral("Tipo"), 7, Qt::AlignLeft),
                             columna(QStringLiteral("Proveedor"), 20, Qt::AlignLeft),
                             columna(QStringLiteral("Codigo"), 13, Qt::AlignLeft),
                             columna(QStringLiteral("Serie"), 8, Qt::AlignLeft),
                             columna(QStringLiteral("Acabados"), 11, Qt::AlignLeft),
                             columna(QStringLiteral("Dato"), 13, Qt::AlignRight)});
    // The cells are read from FCondiciones on demand, so the grid holds no copy. After a change it
    // is enough to set the line count and repaint. A line without an item leaves the text as it
    // came.
    Proveedores_Grid->SetOnCellGet([this](TMyDrawGrid*, int linea, int columna, QString& texto) {
        const TDatos_CondicionesProveedores_Item* i = FCondiciones->Items_Get(linea);
        if (!i)
            return;
        switch (columna) {
        case 0: texto = Datos::DatosCondicionesProveedores_Tipo_Texto(i->Tipo, 0); break;
        case 1: Global::Proveedo_Nombre(i->Proveedor, texto); break;
        case 2: texto = i->Codigo; break;
        case 3: texto = i->Serie; break;
        case 4: texto = i->Acabados; break;
        default:
            // The type decides how the figures read: one figure with three decimals, one without
            // decimals, or by default two percentages. Dato1 10 and Dato2 2.5 of a default type
            // give "10,00% 2,50%".
            switch (int(i->Tipo)) {
            case 2: case 5: case 7: case 9: case 11: texto = textoNumero(i->Dato1, 3); break;
            case 3: texto = textoNumero(i->Dato1, 0); break;
            default:
                texto = textoNumero(i->Dato1, 2) + QStringLiteral("% ") + textoNumero(i->Dato2, 2) +
                        QLatin1Char('%');
            }
        }
    });
    Distancias_Grid = grid(QStringLiteral("Distancias_Grid"), QStringLiteral("Distancias estandard de vidrios/paneles"),
                           {columna(QStringLiteral("Descripción"), 40, Qt::AlignLeft),
                            columna(QStringLiteral("Vid"), 3, Qt::AlignRight),
                            columna(QStringLiteral("Pan"), 3, Qt::AlignRight),
                            columna(QStringLiteral("Perfiles"), 100, Qt::AlignLeft)});
    Distancias_Grid->SetOnCellGet([this](TMyDrawGrid*, int linea, int columna, QString& texto) {
        const TDatos_DistanciasVidrios_Item* i = FDistancias->Items_Get(linea);
        if (!i)
            return;
        switch (columna) {
        case 0: texto = i->Descripcion; break;
        // Written by the Spanish locale instead of textoNumero, so no fixed number of decimals is
        // forced on the distances.
        case 1: texto = QLocale(QLocale::Spanish).toString(i->VidrioInc); break;
        case 2: texto = QLocale(QLocale::Spanish).toString(i->PanelInc); break;
        default: texto = i->Perfiles;
        }
    });
}

void TOpciones_Programa_Form::creaEmpresa()
{
    QWidget* p = nuevaPagina(Paginas, QStringLiteral("PaginaEmpresa"), QStringLiteral("Empresa"));
    auto* columnas = new QHBoxLayout(p);
    auto* izq = new QVBoxLayout;
    auto* der = new QVBoxLayout;
    columnas->addLayout(izq);
    columnas->addLayout(der);
    TConstructor k(p, FControles, FNombres);
    k.Grupo(izq, QStringLiteral("Datos de la empresa"));
    k.Edit(QStringLiteral("EMPNOMBRE"), QStringLiteral("Nombre"), 330);
    k.Edit(QStringLiteral("EMPNIF"), QStringLiteral("N.I.F."), 140);
    // Set beside the tax number box, but it belongs to the configuration object, not to the
    // record. It is therefore left out of FControles, has no handler of its own and is read by
    // Configuracion_Aplica.
    EdNifEnPresupYPedido = new QCheckBox(QStringLiteral("Mostrar en presupuestos y pedidos"), p);
    EdNifEnPresupYPedido->setObjectName(QStringLiteral("EdNifEnPresupYPedido"));
    k.Rejilla()->addWidget(EdNifEnPresupYPedido, k.Fila() - 1, 2);
    k.Edit(QStringLiteral("EMPDIR1"), QStringLiteral("Dirección"), 330);
    // The address's second line, under the first: named by its label.
    k.Edit(QStringLiteral("EMPDIR2"), QString(), 330)->setAccessibleName(QStringLiteral("Dirección"));
    k.Edit(QStringLiteral("EMPPOBLAC"), QStringLiteral("Población"), 330);
    k.Edit(QStringLiteral("EMPCODPOS"), QStringLiteral("Código postal"), 70);
    k.Edit(QStringLiteral("EMPPROVIN"), QStringLiteral("Provincia"), 330);
    k.Edit(QStringLiteral("EMPPAIS"), QStringLiteral("País"), 50, true);
    k.Edit(QStringLiteral("EMPTFNO1"), QStringLiteral("Teléfono 1"), 140);
    k.Edit(QStringLiteral("EMPTFNO2"), QStringLiteral("Teléfono 2"), 140);
    k.Edit(QStringLiteral("EMPFAX"), QStringLiteral("Fax"), 140);
    k.Edit(QStringLiteral("EMPEMAIL"), QStringLiteral("E-mail"), 330);
    k.Edit(QStringLiteral("EMPPERSCO"), QStringLiteral("Persona de contacto"), 330);
    k.Combo(QStringLiteral("EMPLOGOTAM"), QStringLiteral("Logotipo en impresos"));
    izq->addStretch();

    auto* g = new QGroupBox(QStringLiteral("Logotipos"), p);
    auto* gl = new QGridLayout(g);
    const char* titulos[4] = {"Logotipo 1 en color", "Logotipo 1 en blanco y negro", "Logotipo 2 en color",
                              "Logotipo 2 en blanco y negro"};
    // The index i identifies a logo throughout the form: in Logos, FLogos and FLogoCambiado, and
    // in the list of columns in Form_OnShow, which must keep this order. The cells are placed by i
    // / 2 and i % 2, so logo 3 lands in row 1, column 1.
    for (int i = 0; i < 4; ++i) {
        auto* celda = new QVBoxLayout;
        celda->addWidget(new QLabel(QString::fromUtf8(titulos[i]), g));
        auto* img = new TMyImage(g);
        img->setObjectName(QStringLiteral("Logo%1").arg(i + 1));
        img->setBorderStyle(TImageBorderStyle::bsSingle);
        img->setStretch(true);
        img->setProportional(true);
        img->setFixedSize(180, 120);
        Logos[size_t(i)] = img;
        celda->addWidget(img);
        auto* botones = new QHBoxLayout;
        TMyButton* anyadir = botonGlifo(g, QStringLiteral("Logo%1_Add").arg(i + 1), QStringLiteral("ADD"),
                                        QStringLiteral("Pulse para añadir una imágen"));
        TMyButton* borrar = botonGlifo(g, QStringLiteral("Logo%1_Delete").arg(i + 1), QStringLiteral("DELETE"),
                                       QStringLiteral("Pulse para eliminar la imágen"));
        connect(anyadir, &TMyButton::clicked, this, [this, i] {
            QString carpeta = Global::CarpetaImgLogos();
            QString fichero;
            if (General::Dialog_FileOpen(QStringLiteral(".BMP;.JPG;.JPEG;.PNG"), carpeta, fichero, true))
                Logo_Carga(i, QDir(carpeta).filePath(fichero));
        });
        connect(borrar, &TMyButton::clicked, this, [this, i] {
            // With no logo stored there is nothing to delete, and the question is not asked.
            if (!FLogos[size_t(i)].isEmpty() &&
                General::Msg_Confirm(QStringLiteral("¿ Está seguro de eliminar la imágen ?")))
                Logo_Borra(i);
        });
        botones->addWidget(anyadir);
        botones->addWidget(borrar);
        botones->addStretch();
        celda->addLayout(botones);
        gl->addLayout(celda, i / 2, i % 2);
    }
    der->addWidget(g);
    der->addStretch();
}

void TOpciones_Programa_Form::creaPies()
{
    // Desde is the first position of the page in kPies and Cuantos its number of footers. The
    // ranges follow one another (0 to 2, 3 to 5, 6 to 7, 8) and together cover the nine entries.
    const struct {
        const char* Nombre;
        const char* Titulo;
        int Desde, Cuantos;
    } paginas[] = {{"PaginaPiePresupuesto", "Pie presupuesto", 0, 3},
                   {"PaginaPiePedido", "Pie pedido", 3, 3},
                   {"PaginaPieAlbaran", "Pie albarán", 6, 2},
                   {"PaginaPieFactura", "Pie factura", 8, 1}};
    const char* impresos[3] = {"Impreso para el cliente", "Impreso de uso interno", "Impreso para el proveedor"};
    for (const auto& pg : paginas) {
        QWidget* p = nuevaPagina(Paginas, QLatin1String(pg.Nombre), QString::fromUtf8(pg.Titulo));
        auto* layout = new QVBoxLayout(p);
        for (int j = 0; j < pg.Cuantos; ++j) {
            const int n = pg.Desde + j;
            const QString campo = QLatin1String(kPies[n]);
            // The name of the "print it" flag is the footer's own name with its last letter
            // changed to L: MENSPREEXT gives MENSPREEXL. A new footer field needs a flag column
            // named by the same rule.
            QString marca = campo;
            marca.chop(1);
            marca += QLatin1Char('L');
            auto* cab = new QHBoxLayout;
            cab->addWidget(new QLabel(QString::fromUtf8(impresos[j]), p));
            auto* check = new QCheckBox(QStringLiteral("Imprimir"), p);
            check->setObjectName(nombreControl(marca));
            // Registered by hand, as no TConstructor is used here; without this the flag would be
            // neither shown, connected nor saved with the other fields.
            FControles.insert(marca, check);
            cab->addWidget(check);
            cab->addStretch();
            layout->addLayout(cab);
            auto* rich = new TDbRichEditExt(p);
            rich->setObjectName(nombreControl(campo));
            // The footers are bound to the record through the data source instead of passing
            // through FValores. The source has no table until Form_OnShow, and Form_OnCloseQuery
            // must call UpdateData to bring the last typing into the record.
            rich->SetDataSource(FFuente.get());
            rich->SetDataField(campo);
            // Footers are typed here and may be copied out (cut, copy, Ctrl+G);
            // the bar offers no files or printing.
            rich->SetCanSave(true);
            rich->SetVisibleBtns(DbRichEditExt_DefaultBtns &
                                 ~((1u << rebLoad) | (1u << rebSave) | (1u << rebPrint) | (1u << rebSep1)));
            Pies[size_t(n)] = rich;
            layout->addWidget(rich, 1);
        }
    }
}

void TOpciones_Programa_Form::creaCarpetas()
{
    QWidget* p = nuevaPagina(Paginas, QStringLiteral("PaginaCarpetas"), QStringLiteral("Carpetas"));
    auto* layout = new QVBoxLayout(p);
    auto* g = new QGroupBox(QStringLiteral("Carpetas"), p);
    auto* gl = new QGridLayout(g);
    const char* titulos[2] = {"Imágenes de logotipos", "Imágenes de materiales libres"};
    const char* nombres[2] = {"EdFolder_ImgLogos", "EdFolder_ImgMateriales"};
    for (int i = 0; i < 2; ++i) {
        auto* etiqueta = new QLabel(QString::fromUtf8(titulos[i]), g);
        gl->addWidget(etiqueta, i, 0);
        auto* e = new QLineEdit(g);
        e->setObjectName(QLatin1String(nombres[i]));
        etiqueta->setBuddy(e);
        e->setMinimumWidth(420);
        // Position 0 is the logo folder and 1 the materials folder; muestraConfiguracion and
        // Configuracion_Aplica rely on these positions.
        FCarpetas[size_t(i)] = e;
        gl->addWidget(e, i, 1);
        auto* b = botonGlifo(g, QLatin1String(nombres[i]) + QStringLiteral("_Boton"), QStringLiteral("LOAD"),
                             QStringLiteral("Pulse para seleccionar la carpeta"));
        connect(b, &TMyButton::clicked, this, [this, e] {
            // The chooser starts from the folder now in the box and returns the new one in the
            // same variable. Setting the text from code does not emit editingFinished, hence the
            // explicit Configuracion_Aplica.
            QString f = e->text().trimmed();
            if (General::Folder_Select(f)) {
                e->setText(f);
                Configuracion_Aplica();
            }
        });
        gl->addWidget(b, i, 2);
        connect(e, &QLineEdit::editingFinished, this, [this] { Configuracion_Aplica(); });
    }
    layout->addWidget(g);
    layout->addStretch();
}

void TOpciones_Programa_Form::creaApariencia()
{
    QWidget* p = nuevaPagina(Paginas, QStringLiteral("PaginaApariencia"), QStringLiteral("Apariencia"));
    auto* layout = new QVBoxLayout(p);
    auto* g = new QGroupBox(QStringLiteral("Tamaños de imágenes (ancho x alto)"), p);
    auto* gl = new QGridLayout(g);
    int fila = 0;
    for (const TTamanyo& t : kTamanyos) {
        // EdPrintBmp is still null at the first printed size, so the check is created once, on a
        // row of its own above that group.
        if (t.Impreso && !EdPrintBmp) {
            EdPrintBmp = new QCheckBox(QStringLiteral("Imprimir bitmap"), g);
            EdPrintBmp->setObjectName(QStringLiteral("EdPrintBmp"));
            gl->addWidget(EdPrintBmp, fila++, 0, 1, 4);
            connect(EdPrintBmp, &QCheckBox::toggled, this, [this] { imprimirBitmapCambiado(); });
        }
        auto* l = new QLabel(QString::fromUtf8(t.Titulo), g);
        l->setObjectName(QStringLiteral("Lb_") + QLatin1String(t.Clave));
        gl->addWidget(l, fila, 0);
        for (int j = 0; j < 2; ++j) {
            auto* e = new QLineEdit(g);
            // Gives keys such as "Articulo_W" and "Articulo_H". The methods that show, read or
            // hide the sizes rebuild the same key to find the box in FTamanyos.
            const QString clave = QLatin1String(t.Clave) + (j ? QStringLiteral("_H") : QStringLiteral("_W"));
            e->setObjectName(QStringLiteral("Ed") + clave);
            e->setFixedWidth(70);
            General::Control_SetRange(e, 0, kTamanyoMaximo, 0);
            // Named by its row and its column for what its check says.
            e->setAccessibleName(QString::fromUtf8(t.Titulo) + (j ? QStringLiteral(" (alto)") : QStringLiteral(" (ancho)")));
            FTamanyos.insert(clave, e);
            gl->addWidget(e, fila, 1 + j);
            // MotivoTamanyo returns an empty text for an acceptable size and the reason for
            // refusal otherwise. These boxes have their own check because they belong to the
            // configuration object and do not pass through validaCampo.
            General::Control_SetExitCheck(e, [this, e] {
                const QString motivo = MotivoTamanyo(e->text(), General::Control_Label(e));
                General::Control_RefuseIf(e, !motivo.isEmpty(), motivo);
                Configuracion_Aplica();
            });
        }
        ++fila;
    }
    gl->setColumnStretch(3, 1);
    layout->addWidget(g);
    layout->addStretch();
}

void TOpciones_Programa_Form::creaColores()
{
    QWidget* p = nuevaPagina(Paginas, QStringLiteral("PaginaColores"), QStringLiteral("Colores"));
    auto* layout = new QGridLayout(p);
    const char* nombres[4] = {"ColoresVentanaPan_Grid", "ColoresVentanaImp_Grid", "ColoresImpresoColor_Grid",
                              "ColoresImpresoGris_Grid"};
    const char* titulos[4] = {"Estructuras en pantalla", "Estructuras en impresos", "Impresos en color",
                              "Impresos en grises"};
    for (int g = 0; g < 4; ++g) {
        auto* caja = new QGroupBox(QString::fromUtf8(titulos[g]), p);
        auto* cl = new QVBoxLayout(caja);
        auto* d = new TMyDrawGrid(caja);
        d->setObjectName(QLatin1String(nombres[g]));
        d->Columns_SetAll(TMyDrawGrid_Columns{columna(QStringLiteral("Color"), 6, Qt::AlignCenter),
                                              columna(QStringLiteral("Descripción"), 20, Qt::AlignLeft)});
        d->SetEditMode(dgeemEditFull);
        d->SetOperationsOk(1u << dgeoEdit);
        d->SetLinesCount(g < 2 ? Datos_Configuracion::kColoresEstructura - 1
                               : Datos_Configuracion::kColoresImpreso - 1);
        d->SetOnCellGet([g](TMyDrawGrid*, int linea, int columna, QString& texto) {
            if (columna == 1)
                texto = g < 2 ? Datos::DatosEstructura_Color_Texto(Datos::TDatosEstructura_Color(linea + 1), 0)
                              : Datos::DatosImpreso_ColorCual_Texto(Datos::TDatosImpreso_ColorCual(linea + 1), 0);
        });
        d->SetOnCellDraw([this, g](TMyDrawGrid*, int linea, int columna, const QString&, bool, QPainter& pt,
                                   const QRect& r, Qt::Alignment, bool& dibujado) {
            // Other columns leave dibujado as it came, so the grid paints the description itself.
            if (columna != 0)
                return;
            const TMuestra m = muestra(g, linea + 1);
            const QColor fondo = colorWindows(colorDe(*FConfiguracion, g, m.Fondo ? m.Fondo : linea + 1));
            const QColor letra = colorWindows(colorDe(*FConfiguracion, g, m.Letra ? m.Letra : linea + 1));
            const QRect c = r.adjusted(1, 1, -1, -1);
            pt.fillRect(c, fondo);
            // The row of X is a marker, not a text to draw: it asks for a diagonal hatch in the
            // letter colour over the background.
            if (m.Texto == QLatin1String("XXXXXXXXXX")) {
                pt.fillRect(c, QBrush(letra, Qt::DiagCrossPattern));
            } else if (!m.Texto.isEmpty()) {
                QFont f = pt.font();
                f.setBold(m.Negrita);
                pt.setFont(f);
                pt.setPen(letra);
                pt.drawText(c, Qt::AlignCenter, m.Texto);
            }
            pt.setPen(palette().color(QPalette::Text));
            pt.drawRect(c.adjusted(0, 0, -1, -1));
            dibujado = true;
        });
        d->SetOnOperation([this, g](TMyDrawGrid* grid, TMyDrawGrid_Operation op, int linea) {
            if (op != dgeoEdit || linea < 0)
                return;
            qint32 v = colorDe(*FConfiguracion, g, linea + 1);
            // v goes in as the current colour and comes out as the chosen one. The fallback lambda
            // is called on the spot; an invalid colour from QColorDialog means it was cancelled,
            // and then nothing changes.
            const bool ok = gElegirColor ? gElegirColor(v) : [&] {
                const QColor c = QColorDialog::getColor(colorWindows(v), this);
                if (!c.isValid())
                    return false;
                // The inverse of colorWindows: red 255, green 128 and blue 0 pack to 255 + 128 *
                // 256 = 33023.
                v = qint32(c.red() | (c.green() << 8) | (c.blue() << 16));
                return true;
            }();
            if (ok) {
                ponColor(*FConfiguracion, g, linea + 1, v);
                // The whole grid is repainted, since the samples of other rows may use this colour
                // as their background. The change lives in FConfiguracion and is stored on Save,
                // so leaving without saving drops it.
                grid->UpdateAll();
                grid->SetLineSelected(linea);
            }
        });
        cl->addWidget(d);
        Colores_Grid[size_t(g)] = d;
        layout->addWidget(caja, g / 2, g % 2);
    }
}

// --- Showing and editing ------------------------------------------------------------------

void TOpciones_Programa_Form::Form_OnShow()
{
    // Loads the form. The order counts: the record must be in edit state before the footers are
    // bound, the combos need their entries before values are selected in them, and the handlers
    // are enabled last.
    FTabla = &Data->Configur;
    GeneralApollo::TApolloTable2& t = *FTabla;
    if (!t.Active())
        t.Abre();
    t.First();
    if (t.Eof())
        throw EMessageAbort(QStringLiteral("No existe el registro de configuración"));
    // Held by another workstation: the retry box names the options, not the file.
    GeneralTable::Tabla_EditReintentando(&t, QStringLiteral("Opciones del programa"), QString());
    // Set once the record is really in edit state. If an earlier step throws, Form_OnHide sees
    // false and does not cancel an edit that this form did not start.
    FEditando = true;
    FFuente->SetDataSet(&t);
    FValores.clear();
    for (int i = 0; i < t.FieldCount(); ++i) {
        db::TField* f = t.Fields(i);
        // The blobs are handled apart: logos as bytes, footers through the data source, and the
        // rest by their own objects. VERSION is left out as well, so it is not among the values
        // passed to Guarda.
        if (!f->IsBlob() && f->FieldName() != QLatin1String("VERSION"))
            FValores.insert(f->FieldName(), f->AsVariant());
    }
    // In the order of the logo cells built by creaEmpresa.
    const char* logos[4] = {"EMPLOGO", "EMPLOGOBN", "EMPLOGO2", "EMPLOGO2BN"};
    for (size_t i = 0; i < 4; ++i) {
        FLogos[i] = t.FieldByName(QLatin1String(logos[i]))->AsBytes();
        FLogoCambiado[i] = false;
        // Guarded one by one, so a stored picture that cannot be decoded leaves its cell without
        // an image and the options still open. Its bytes remain in FLogos, marked as unchanged.
        Guard::run([&] { Picture_LoadFromBytes(&Logos[i]->Picture(), FLogos[i]); });
    }
    // The configuration object has two sources, the INI file and this blob, loaded into the same
    // instance. The blob comes second, so what it sets replaces what the file set.
    FConfiguracion->LoadFrom_IniFile(ficheroIni());
    FConfiguracion->LoadFrom_BlobField(t.FieldByName(QStringLiteral("CONFIGURAC")));
    FDistancias->LoadFrom_BlobField(t.FieldByName(QStringLiteral("DISTVIDPAN")));
    FCondiciones->LoadFrom_BlobField(t.FieldByName(QStringLiteral("PROVEEDCON")));

    for (const QString& campo : CamposEnumerados()) {
        auto* c = qobject_cast<QComboBox*>(Control(campo));
        // The header discount list depends on the value of PTJDTODETA, so muestraValores builds it
        // each time instead.
        if (!c || campo == QLatin1String("PTJDTOQUEC"))
            continue;
        // Enumerated values run from 1 to the field's maximum, inclusive. Items are appended
        // without clearing, which works because Abrir creates a new form each time and the combos
        // start empty.
        for (int v = 1; v <= MaximoEnumerado(campo); ++v)
            c->addItem(textoEnumerado(campo, v), v);
    }
    auto* nivel = qobject_cast<QComboBox*>(Control(QStringLiteral("DPTOPTNIV")));
    for (int v = 0; v <= kNivelOptimizacionMaximo; ++v)
        nivel->addItem(QString::number(v), v);
    // Limits typing to the column size for text columns. Numeric boxes are left without a limit;
    // their range is checked by validaCampo.
    for (auto c = FControles.cbegin(); c != FControles.cend(); ++c)
        if (auto* e = qobject_cast<QLineEdit*>(c.value()))
            if (db::TField* f = t.FindField(c.key()); f && f->DataType() == db::ftString)
                e->setMaxLength(f->Size());

    // The operator and the postal code as loaded. validaCampo compares with them, so passing
    // through the box without a change does not overwrite costs or a province corrected by hand.
    FUltimoOperario = FValores.value(QStringLiteral("MANOCOPE")).toString().trimmed();
    FUltimoCodPos = FValores.value(QStringLiteral("EMPCODPOS")).toString().trimmed();
    // Needs the combo entries added above: it selects by searching the item data, and a value not
    // yet listed would leave the combo blank.
    muestraValores();
    muestraConfiguracion();
    Proveedores_Grid->SetLinesCount(FCondiciones->Items_Count());
    Proveedores_Grid->UpdateAll();
    Distancias_Grid->SetLinesCount(FDistancias->Items_Count());
    Distancias_Grid->UpdateAll();
    // The dialogs of other modules arrive as hooks: until one is installed
    // its buttons and grid operations are off rather than doing nothing.
    ButtonDesglose->setEnabled(bool(gBeneficios));
    const bool condicion = bool(gCondicion);
    // Deleting remains allowed without the dialog, since it works directly on FCondiciones and
    // needs no hook.
    Proveedores_Grid->SetOperationsOk((1u << dgeoDelete) |
                                      (condicion ? (1u << dgeoShow) | (1u << dgeoEdit) | (1u << dgeoAdd) : 0u));
    for (const char* glifo : {"ADD", "EDIT", "SHOW"})
        if (auto* b = findChild<TMyButton*>(Proveedores_Grid->objectName() + QLatin1Char('_') + QLatin1String(glifo)))
            b->setEnabled(condicion);

    // Pages by permission; the first one left is active.
    const struct {
        const char* Pagina;
        int Permiso;
    } permisos[] = {{"PaginaGeneral1", 198}, {"PaginaGeneral2", 198}, {"PaginaEmpresa", 199},
                    {"PaginaPiePresupuesto", 199}, {"PaginaPiePedido", 199}, {"PaginaPieAlbaran", 199},
                    {"PaginaPieFactura", 199}, {"PaginaCarpetas", 200}, {"PaginaApariencia", 201},
                    {"PaginaColores", 202}};
    // QTabWidget::removeTab takes the page out without destroying it. Its controls therefore stay
    // valid in FControles and are still filled, checked and saved along with the rest.
    for (const auto& p : permisos)
        if (!Global::Permiso(p.Permiso))
            if (QWidget* w = Paginas->findChild<QWidget*>(QLatin1String(p.Pagina)))
                Paginas->removeTab(Paginas->indexOf(w));
    Paginas->setCurrentIndex(0);
    // From here on the handlers write to FValores. Enabled any earlier, the setChecked calls above
    // would already count as changes by the user.
    FValidando = true;
}

// Runs on hiding and again from the destructor. The second pass finds FEditando already false and
// cancels nothing.
void TOpciones_Programa_Form::Form_OnHide()
{
    // Switched off first, so a box that loses the focus while the form closes is no longer
    // checked.
    FValidando = false;
    FFuente->SetDataSet(nullptr);
    // After a successful save FEditando is already false, so this Cancel applies to a form left
    // without saving. Checking the table's state avoids cancelling a record that is no longer
    // being edited.
    if (FEditando && FTabla && (FTabla->State() == db::dsEdit || FTabla->State() == db::dsInsert))
        FTabla->Cancel();
    FEditando = false;
}

void TOpciones_Programa_Form::muestraValores(const QStringList* Solo)
{
    // Restores the earlier value instead of setting true: Form_OnShow and cambioCampo call this
    // with validation already off, and it must still be off when they continue. Without Solo all
    // the controls are refilled; with it, just the listed ones.
    const QScopedValueRollback<bool> sinValidar(FValidando, false);
    for (auto c = FControles.cbegin(); c != FControles.cend(); ++c) {
        if (Solo && !Solo->contains(c.key()))
            continue;
        const QVariant v = FValores.value(c.key());
        if (auto* combo = qobject_cast<QComboBox*>(c.value())) {
            // The discount modes offered for the header depend on how discounts are detailed, so
            // the list is rebuilt before its value is selected.
            if (c.key() == QLatin1String("PTJDTOQUEC")) {
                combo->clear();
                for (int m : ModosDescuentoCabecera(FValores.value(QStringLiteral("PTJDTODETA")).toInt()))
                    combo->addItem(textoEnumerado(c.key(), m), m);
            }
            // findData gives -1 for a value without an entry, which leaves the combo blank.
            // FValores keeps the stored value, and validaTodo examines it on Save.
            combo->setCurrentIndex(combo->findData(v.toInt()));
        } else if (auto* check = qobject_cast<QCheckBox*>(c.value())) {
            check->setChecked(v.toBool());
        } else if (auto* edit = qobject_cast<QLineEdit*>(c.value())) {
            double minimo = 0, maximo = 0;
            int decimales = 0;
            // Rango returns true for numeric fields and gives their decimals, so with 2 decimals a
            // stored 7.5 is shown as "7,50". The other boxes show the value as trimmed text.
            if (Rango(c.key(), minimo, maximo, decimales))
                edit->setText(textoNumero(v.toDouble(), decimales));
            else
                edit->setText(v.toString().trimmed());
        }
    }
    muestraNombres();
    aplicaVisibilidad();
}

// Takes the codes from FValores, not from the boxes, so a name belongs to the last accepted code
// and not to one still being typed.
void TOpciones_Programa_Form::muestraNombres()
{
    for (auto n = FNombres.cbegin(); n != FNombres.cend(); ++n)
        n.value()->setText(nombreDeCodigo(n.key(), FValores.value(n.key()).toString()));
}

void TOpciones_Programa_Form::muestraConfiguracion()
{
    const TDatos_Configuracion& c = *FConfiguracion;
    EdNifEnPresupYPedido->setChecked(c.Empresa_NifEnPresupYPedido);
    FCarpetas[0]->setText(c.Folder_ImgLogos);
    FCarpetas[1]->setText(c.Folder_ImgMateriales);
    for (const TTamanyo& t : kTamanyos) {
        General::ControlDeValor_String(FTamanyos.value(QLatin1String(t.Clave) + QStringLiteral("_W")),
                                       QString::number(c.*t.W));
        General::ControlDeValor_String(FTamanyos.value(QLatin1String(t.Clave) + QStringLiteral("_H")),
                                       QString::number(c.*t.H));
    }
    // Without the blocker, ticking the check here would run imprimirBitmapCambiado, which would
    // replace the stored print sizes by the standard ones. That is also why aplicaVisibilidad is
    // called by hand below.
    const QSignalBlocker b(EdPrintBmp);
    EdPrintBmp->setChecked(c.PrintBmp);
    aplicaVisibilidad();
}

// Moves the controls of the configuration object into it, the opposite of muestraConfiguracion.
// The colours are missing on purpose of the loop: the grids write them straight to FConfiguracion.
void TOpciones_Programa_Form::Configuracion_Aplica()
{
    TDatos_Configuracion& c = *FConfiguracion;
    c.Empresa_NifEnPresupYPedido = EdNifEnPresupYPedido->isChecked();
    c.Folder_ImgLogos = FCarpetas[0]->text().trimmed();
    c.Folder_ImgMateriales = FCarpetas[1]->text().trimmed();
    c.PrintBmp = EdPrintBmp->isChecked();
    for (const TTamanyo& t : kTamanyos) {
        int w = 0, h = 0;
        QLineEdit* ew = FTamanyos.value(QLatin1String(t.Clave) + QStringLiteral("_W"));
        QLineEdit* eh = FTamanyos.value(QLatin1String(t.Clave) + QStringLiteral("_H"));
        // A text that cannot be read as a size leaves the previous figure in place, so calling
        // this while some box holds a bad entry does no harm to the stored sizes.
        if (Tamanyo_DeTexto(ew->text(), w))
            c.*t.W = w;
        if (Tamanyo_DeTexto(eh->text(), h))
            c.*t.H = h;
    }
}

// Ticking the check resets the printed sizes to their standard values, with separate ones for the
// workshop sheet. Unticking it just hides them and keeps their figures.
void TOpciones_Programa_Form::imprimirBitmapCambiado()
{
    if (EdPrintBmp->isChecked()) {
        for (const TTamanyo& t : kTamanyos) {
            if (!t.Impreso)
                continue;
            const TTamanyoImpreso m =
                QLatin1String(t.Clave) == QLatin1String("HojaTaller") ? kTamanyoHojaTaller : kTamanyoImpreso;
            General::ControlDeValor_String(FTamanyos.value(QLatin1String(t.Clave) + QStringLiteral("_W")),
                                           QString::number(m.W));
            General::ControlDeValor_String(FTamanyos.value(QLatin1String(t.Clave) + QStringLiteral("_H")),
                                           QString::number(m.H));
        }
    }
    // Filling the boxes from code does not run their exit checks, so the new sizes have to be
    // applied explicitly.
    Configuracion_Aplica();
    aplicaVisibilidad();
}

void TOpciones_Programa_Form::aplicaVisibilidad()
{
    // Hides a field together with its label; either may be missing, as checks have no label. A
    // hidden text box is skipped by validaCampo, so its field keeps the value it had in FValores.
    const auto ver = [this](const QString& campo, bool visible) {
        if (QWidget* w = Control(campo))
            w->setVisible(visible);
        if (QWidget* l = findChild<QWidget*>(QStringLiteral("Lb_") + campo))
            l->setVisible(visible);
    };
    const int benQue = FValores.value(QStringLiteral("PTJBENQUE")).toInt();
    const int benDeta = FValores.value(QStringLiteral("PTJBENDETA")).toInt();
    const bool manoDetallada = FValores.value(QStringLiteral("MANODETA")).toInt() == 2;
    ver(QStringLiteral("USUACTMODI"), Global::Glo_VariosUsuarios);
    ver(QStringLiteral("PTJBENUNI1"), benQue == 1);
    ver(QStringLiteral("PTJBENUNI2"), benQue == 1 && benDeta == 2);
    // PTJBENQUE 1 shows the single percentage, plus the second one when PTJBENDETA is 2; PTJBENQUE
    // 2 shows this button in place of the box; with other values neither appears.
    ButtonDesglose->setVisible(benQue == 2);
    // Must come after ver(PTJBENUNI1), which hides the label when PTJBENQUE is 2. The label is
    // shown again here because it also heads the button on the same row.
    if (auto* l = findChild<QWidget*>(QStringLiteral("Lb_PTJBENUNI1")))
        l->setVisible(benQue == 1 || benQue == 2);
    for (const char* c : {"MANOQUE", "MANOQSEI", "MANOQSEE", "MANOQREC"})
        ver(QLatin1String(c), manoDetallada);
    const bool bmp = EdPrintBmp->isChecked();
    for (const TTamanyo& t : kTamanyos)
        if (t.Impreso) {
            findChild<QWidget*>(QStringLiteral("Lb_") + QLatin1String(t.Clave))->setVisible(bmp);
            FTamanyos.value(QLatin1String(t.Clave) + QStringLiteral("_W"))->setVisible(bmp);
            FTamanyos.value(QLatin1String(t.Clave) + QStringLiteral("_H"))->setVisible(bmp);
        }
}

// Called after a combo choice has been stored, to work out the fields that depend on it.
// Validation goes off while the controls are refilled, and the scope guard turns it on again even
// if something throws; the caller has already checked that it was on.
void TOpciones_Programa_Form::cambioCampo(const QString& Campo)
{
    FValidando = false;
    const auto rearma = qScopeGuard([this] { FValidando = true; });
    // Only the controls of derived fields are refilled: the others may hold
    // text not yet applied.
    const TValores antes = FValores;
    AplicaDerivados(FValores, Campo);
    // Listed even if its value did not change, because its entries may differ now that another
    // field has changed.
    QStringList cambiados = {QStringLiteral("PTJDTOQUEC")};
    // The comparison with the copy taken before finds what AplicaDerivados altered, so the derived
    // fields need no list of their own here. A key that was absent before compares as an invalid
    // value.
    for (auto v = FValores.cbegin(); v != FValores.cend(); ++v)
        if (antes.value(v.key()) != v.value())
            cambiados << v.key();
    muestraValores(&cambiados);
}

// The check of one field control, run when the focus leaves it and again on
// Save; a refused value keeps the focus there.
void TOpciones_Programa_Form::validaCampo(const QString& Campo)
{
    auto* e = qobject_cast<QLineEdit*>(Control(Campo));
    // Does nothing while the form is being filled or closed. isHidden is true for boxes hidden
    // explicitly by aplicaVisibilidad, not for those on a tab that is merely not in front, so Save
    // still checks the other pages.
    if (!FValidando || !e || e->isReadOnly() || e->isHidden())
        return;
    const QString texto = e->text();
    const QString error = Valida(Campo, texto, General::Control_Label(e));
    if (!error.isEmpty())
        General::Control_Error(e, error);
    // A character the record's one-byte texts cannot keep is refused here,
    // naming the box, not by the save naming its column.
    if (const QString motivo = General::Motivo_NoAdmite(General::Control_Label(e), texto); !motivo.isEmpty())
        General::Control_Error(e, motivo);
    double minimo = 0, maximo = 0;
    int decimales = 0;
    if (Rango(Campo, minimo, maximo, decimales)) {
        double v = 0;
        Numero_DeTexto(texto, v);
        // Kept with the column's decimals: the box shows the figure kept.
        const double guardado = General::Float_Round(v, decimales);
        // With two decimals, typing 3,1416 keeps 3.14 and the box is rewritten as "3,14". When
        // rounding changes nothing the text stays as typed.
        if (General::Float_NotEqual(guardado, v))
            e->setText(textoNumero(guardado, decimales));
        FValores.insert(Campo, guardado);
        return;
    }
    if (camposCodigo().contains(Campo)) {
        QString codigo = texto.trimmed();
        // Countries have no browse form to choose from: an unknown country is kept.
        if (!codigo.isEmpty() && Campo != QLatin1String("EMPPAIS") && nombreDeCodigo(Campo, codigo).isEmpty()) {
            // An unknown code opens the chooser. If nothing is chosen the code is refused;
            // otherwise codigo now holds the chosen one, and the box is updated to match.
            if (!eligeCodigo(Campo, codigo))
                General::Control_Refuse(e, General::Motivo_NoExiste(General::Control_Label(e), codigo));
            e->setText(codigo.trimmed());
        }
        // An empty code is accepted and stored as empty: the test above looks up just the codes
        // that are not blank.
        FValores.insert(Campo, codigo.trimmed());
        muestraNombres();
        // The costs are copied when the operator changes, not on each exit from the box; otherwise
        // costs adjusted by hand would be lost on the next visit or on Save, which checks the box
        // again.
        if (Campo == QLatin1String("MANOCOPE") && codigo.trimmed() != FUltimoOperario) {
            // Noted before the search, so an operator whose costs cannot be read is not looked up
            // again at each exit. An empty operator leaves the costs as they are.
            FUltimoOperario = codigo.trimmed();
            if (!FUltimoOperario.isEmpty() && copiaCostesOperario(FUltimoOperario, FValores))
                muestraValores(&camposCosteOperario());
        }
        return;
    }
    FValores.insert(Campo, texto.trimmed());
    if (Campo == QLatin1String("EMPCODPOS")) {
        const QString cp = texto.trimmed();
        // The province is derived for a Spanish address and a new, non-empty postal code. The
        // country comes from FValores, so it is the last one accepted. If no province is found,
        // the one already written stays.
        if (Global::EsEspanya(FValores.value(QStringLiteral("EMPPAIS")).toString()) && !cp.isEmpty() &&
            cp != FUltimoCodPos) {
            QString provincia;
            Global::ProvinciaDeCodigoPostal(cp, provincia);
            if (!provincia.isEmpty()) {
                FValores.insert(QStringLiteral("EMPPROVIN"), provincia);
                // Both the value and the box are set, because the new province must also survive
                // the check of its own box on Save, which stores whatever text it finds there.
                qobject_cast<QLineEdit*>(Control(QStringLiteral("EMPPROVIN")))->setText(provincia);
            }
        }
        // Remembered whatever the country or the outcome, so the same postal code does not put the
        // province back over a later correction.
        FUltimoCodPos = cp;
    }
}

// Repeats the checks on Save, since the box with the focus may not have been left yet and combos
// have no exit check. The first refusal ends the run, and Guard::run's result tells
// Form_OnCloseQuery to stay open.
bool TOpciones_Programa_Form::validaTodo()
{
    return Guard::run([this] {
        // QMap goes through its keys in alphabetical order, so with several bad boxes the first
        // one reported need not be the first on the page.
        for (auto c = FControles.cbegin(); c != FControles.cend(); ++c)
            if (qobject_cast<QLineEdit*>(c.value()))
                validaCampo(c.key());
        for (auto e = FTamanyos.cbegin(); e != FTamanyos.cend(); ++e) {
            const QString motivo = MotivoTamanyo(e.value()->text(), General::Control_Label(e.value()));
            General::Control_RefuseIf(e.value(), !motivo.isEmpty(), motivo);
        }
        // The folders go to TALVEX.INI, a Windows-1252 file: a character it
        // cannot hold would be read back as "?".
        for (QLineEdit* e : FCarpetas)
            if (const QString m = General::Motivo_NoAdmite(General::Control_Label(e), e->text()); !m.isEmpty())
                General::Control_Error(e, m);
        // Enumerations outside their values (a stored record may hold them).
        for (const QString& campo : CamposEnumerados()) {
            // Checked against FValores, not the combo, because a stored value without an entry
            // shows as a blank combo and would otherwise go unnoticed.
            const QString error = Valida(campo, FValores.value(campo).toString(), General::Control_Label(Control(campo)));
            if (!error.isEmpty())
                General::Control_Error(Control(campo), error);
        }
        // A category percentage out of range refuses the save: its dialog
        // opens on the field, else a message names it (even when the button
        // cannot take the focus).
        const QString categoria = CategoriaFueraDeRango(FValores);
        if (categoria.isEmpty())
            return;
        if (gBeneficios) {
            if (gBeneficios(FValores, categoria))
                muestraValores();
            // Stops this save even if the user has just corrected the percentage in the dialog;
            // Save has to be pressed again, and the check then starts over.
            General::AbortSilent();
        }
        General::Control_Error(General::Control_GetFocusable(ButtonDesglose) ? ButtonDesglose : nullptr,
                               QStringLiteral("Porcentaje de beneficio fuera de rango: ") + categoria);
    });
}

bool TOpciones_Programa_Form::Form_OnCloseQuery(int modalResult)
{
    // Any result other than Ok is leaving without saving. Nothing is written then; the edit is
    // cancelled when Form_OnHide runs.
    if (modalResult != mrOk)
        return General::Msg_Confirm(QStringLiteral("¿ Está seguro de salir sin guardar ?"));
    if (!validaTodo())
        return false;
    // Needed even though most controls apply themselves: the tax number check has no handler, and
    // its state is picked up here.
    Configuracion_Aplica();
    // Brings the text of the footer editors into the record while it is still in edit state, so
    // that it is there when Guarda works on the table.
    for (TDbRichEditExt* p : Pies)
        p->UpdateData();
    const QString error = Guarda(*FTabla, FValores, FLogos, FLogoCambiado, *FConfiguracion, *FDistancias,
                                 *FCondiciones, ficheroIni());
    if (!error.isEmpty()) {
        // Thrown inside Guard::run so that the error is dealt with there instead of leaving this
        // method. Returning false keeps the form open, with FEditando still true and the working
        // copies intact for another try.
        Guard::run([&] { throw EMessageAbort(error); });
        return false;
    }
    // Marks the edit as finished, so Form_OnHide does not cancel the record.
    FEditando = false;
    return true;
}

// --- Logos and grids ------------------------------------------------------------------------

void TOpciones_Programa_Form::Logo_Carga(int Logo, const QString& Fichero)
{
    // Loads a file as one of the four logos, numbered from 0. All the checks come before the
    // assignments at the end, so a refused file leaves the current logo and its changed mark as
    // they were.
    if (Logo < 0 || Logo > 3)
        return;
    QFile f(Fichero);
    if (!f.open(QIODevice::ReadOnly))
        throw EMessageAbort(QStringLiteral("Imposible abrir el fichero ") + Fichero);
    // Tested before reading, so an oversized file is not brought into memory.
    if (f.size() > kLogoBytesMaximo)
        throw EMessageAbort(QStringLiteral("La imagen es demasiado grande: ") + Fichero);
    const QByteArray bytes = f.readAll();
    // Only the formats the printouts take, known by their signature.
    QByteArray formato;
    if (bytes.startsWith("BM"))
        formato = "bmp";
    else if (bytes.startsWith("\xFF\xD8"))
        formato = "jpeg";
    else if (bytes.startsWith("\x89PNG"))
        formato = "png";
    else
        throw EMessageAbort(QStringLiteral("El fichero no es una imagen BMP, JPEG o PNG: ") + Fichero);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The reader is given the format found by the signature, so the file's extension plays no
    // part. It is used to obtain the dimensions, so that an image too large is refused before
    // Picture_LoadFromBytes decodes it.
    QImageReader lector(&buffer, formato);
    const QSize lado = lector.size();
    if (!lado.isValid() || lado.width() > kLogoLadoMaximo || lado.height() > kLogoLadoMaximo)
        throw EMessageAbort(QStringLiteral("La imagen es demasiado grande o está dañada: ") + Fichero);
    // Decoded into a trial picture first: an acceptable header does not prove that the rest of the
    // image can be read.
    TPicture prueba;
    Picture_LoadFromBytes(&prueba, bytes);
    if (prueba.Empty())
        throw EMessageAbort(QStringLiteral("La imagen está dañada o no se puede leer"));
    // What is kept for the record is the file's own bytes, not a new encoding of the picture, so
    // the size limit above also holds for what is stored.
    FLogos[size_t(Logo)] = bytes;
    FLogoCambiado[size_t(Logo)] = true;
    Logos[size_t(Logo)]->Picture().Assign(prueba);
}

void TOpciones_Programa_Form::Logo_Borra(int Logo)
{
    if (Logo < 0 || Logo > 3)
        return;
    FLogos[size_t(Logo)].clear();
    // The mark is what tells a logo just deleted from one that was empty from the start; the bytes
    // are empty in both cases.
    FLogoCambiado[size_t(Logo)] = true;
    Logos[size_t(Logo)]->Picture().Clear();
}

void TOpciones_Programa_Form::Grid_Operacion(TMyDrawGrid* Grid, int Operacion, int Linea)
{
    const bool proveedores = Grid == Proveedores_Grid;
    const int cuantos = proveedores ? FCondiciones->Items_Count() : FDistancias->Items_Count();
    // Opens the dialog of the grid in use. The modes are 0 to show, 1 to edit and 2 to add; item
    // is the line going in and, when adding, the new line coming out. Without the supplier hook it
    // returns false, as if cancelled.
    const auto abre = [&](int modo, int& item) {
        if (proveedores)
            return gCondicion ? gCondicion(*FCondiciones, modo, item) : false;
        return Opciones_Programa_EditDistanciaVidrio::Abrir(*FDistancias, modo, item);
    };
    int item = Linea;
    int seleccion = Linea;
    switch (Operacion) {
    case dgeoShow:
    case dgeoEdit:
        if (Linea < 0 || Linea >= cuantos)
            return;
        // The result is not needed: the grid is repainted below in either case, and the selection
        // stays on the same line.
        abre(Operacion == dgeoShow ? 0 : 1, item);
        break;
    case dgeoAdd:
        // Adding repeats until the dialog is cancelled.
        for (;;) {
            // The new item has no line yet, so the dialog receives -1. The grid is refreshed
            // inside the loop so that each added record is visible before the dialog opens for the
            // next.
            int nuevo = -1;
            if (!abre(2, nuevo))
                break;
            seleccion = nuevo;
            Grid->SetLinesCount(proveedores ? FCondiciones->Items_Count() : FDistancias->Items_Count());
            Grid->UpdateAll();
            Grid->SetLineSelected(seleccion);
        }
        break;
    case dgeoDelete:
        if (Linea < 0 || Linea >= cuantos || !General::Msg_Confirm(QStringLiteral("¿ Desea borrar el registro ?")))
            return;
        if (proveedores)
            FCondiciones->Items_Delete(Linea);
        else
            FDistancias->Items_Delete(Linea);
        seleccion = std::min(Linea, cuantos - 2);
        break;
    default:
        return;
    }
    // Reached after showing, editing and deleting, and also after a cancelled add. The count is
    // read again from the object because cuantos may be out of date by now.
    Grid->SetLinesCount(proveedores ? FCondiciones->Items_Count() : FDistancias->Items_Count());
    Grid->UpdateAll();
    if (seleccion >= 0)
        Grid->SetLineSelected(seleccion);
}

// --- Entry routine ------------------------------------------------------------------------

namespace Opciones_Programa {

// Form_OnShow reads the first two hooks to decide which buttons are enabled, so one installed
// while the form is open takes effect on them the next time it opens. Passing an empty function
// removes a hook.
void SetAbrirBeneficios(TAbrirBeneficios f) { gBeneficios = std::move(f); }
void SetAbrirCondicion(TAbrirCondicion f) { gCondicion = std::move(f); }
void SetElegirColor(TElegirColor f) { gElegirColor = std::move(f); }

// Returns true when the options were saved and the running program has taken them over.
bool Abrir()
{
    return Dlg_Run([] {
        Global::CompruebaIniciado();
        Global::CompruebaPermiso(197, false);
        bool alguna = false;
        // Permission 197 opens the dialog and 198 to 202 give its pages. With none of the latter
        // Form_OnShow would remove all the tabs, so the call ends silently here instead.
        for (int p = 198; p <= 202; ++p)
            alguna = alguna || Global::Permiso(p);
        if (!alguna)
            General::AbortSilent();
        auto form = Form_Create<TOpciones_Programa_Form>(Dlg_Owner());
        Shell_Coloca(form.get());
        if (form->ShowModal() != mrOk)
            return false;
        // The form is destroyed before the reload, so its hold on the table (the data source and
        // any edit) is released before the configuration is read again.
        form.reset();
        // The form worked on its own configuration object, so the program-wide one still holds the
        // old values. It is refreshed here from the INI file, and then LeerConfiguracion runs on
        // the data module.
        Datos_Configuracion::Configuracion->LoadFrom_IniFile(ficheroIni());
        Global::LeerConfiguracion(*Data);
        Global::Carpetas_Crea();
        // qobject_cast gives null when there is no main form or it is of another class; the
        // company display is then left alone and the save still counts as done.
        if (auto* main = qobject_cast<TMainForm*>(FormRuntime::MainForm()))
            main->Empresa_Muestra();
        return true;
    });
}

} // namespace Opciones_Programa

} // namespace talvex
