/*
 * Shows one profile record with its finishes, uses, associated profiles, accessories and points,
 * for viewing only. The constructor builds the pages once, reusing controls made from the master's
 * description. Form_OnShow loads the profile into the shared Datos_Perfil lists, then fills the
 * grids and binds tree models to those lists; Form_OnHide lets the views go before the lists are
 * closed. Buttons are told apart by object name, both when one is clicked and when their enabled
 * state is set. The layout choices of the points page live outside the form in RecuerdoPuntos, so
 * they survive from one showing to the next.
 */
#include "masters_profiles/perfiles/Fichero_Perfiles_Edit.h"

#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/perfiles/Datos_Perfil_ArbolAccesorios.h"
#include "catalogue/perfiles/Datos_Perfil_ArbolPerfiles.h"
#include "catalogue/perfiles/Datos_Perfil_ArbolPuntos.h"
#include "catalogue/perfiles/Global_Perfiles.h"
#include "controls/General_Controls.h"
#include "controls/drawing/General_Pictures.h"
#include "controls/drawing/ImageExt.h"
#include "controls/grids/MyDrawGrid.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/runtime/FocusFrame.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/drawing/DwgDraw.h"
#include "controls/runtime/General_Style.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Text.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Formas.h"
#include "masters_profiles/Fichero_Dialogo.h"
#include "masters_profiles/perfiles/Fichero_Perfiles_Edit_Clipboard.h"
#include "masters_profiles/perfiles/Fichero_Perfiles_Edit_Filas.h"
#include "masters_profiles/perfiles/Perfiles_Arbol.h"
#include "masters_profiles/perfiles/Perfiles_Reglas.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"

#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvex {

namespace {

using MaestroFormas::Utf8;
namespace DP = Datos_Perfil;

// The index by which both tree handlers look up a code in a twin table.
const QString kCod = QStringLiteral("COD");

// The texts of a list's buttons: "Pulse para añadir un acabado (<Ins>)" and its like.
struct TTextosLista {
    QString Add, Delete, Edit, Show;
};
// The add text speaks of a new item and the other three of the selected one, hence two arguments:
// "un plano" and "este plano" give "Pulse para añadir un plano" and "Pulse para suprimir este
// plano", each followed by its key.
TTextosLista textos(const char* Uno, const char* Este)
{
    const QString uno = Utf8(Uno), este = Utf8(Este);
    return {QStringLiteral("Pulse para añadir %1 (<Ins>)").arg(uno),
            QStringLiteral("Pulse para suprimir %1 (<Supr>)").arg(este),
            QStringLiteral("Pulse para modificar %1 (<Intro>)").arg(este),
            QStringLiteral("Pulse para ver %1 (<Espacio>)").arg(este)};
}

// Left empty here; Form_OnShow finds the panel again by this object name and writes the name of
// the code into it.
QLabel* panelNombre(QWidget* Parent, const char* Nombre)
{
    QLabel* p = MaestroFormas::Etiqueta(Parent, QLatin1String(Nombre), QString());
    p->setFrameShape(QFrame::StyledPanel);
    p->setMinimumWidth(200);
    return p;
}

// A picture that is damaged shows nothing rather than a message at every line.
void muestraImagen(TMyImage* Imagen, const db::TField* Campo)
{
    try {
        General::Image_LoadField(Imagen, Campo);
    } catch (const talvex::Exception&) {
        General::Image_Clear(Imagen);
    }
}

} // namespace

// The four pages go in front of what the base form has made, so the notes page moves to the end:
// with one page there before, count() becomes 5 and notas 4. The page-change handler is connected
// only after the insertions, so inserting the pages does not call it.
TFichero_Perfiles_Edit_Form::TFichero_Perfiles_Edit_Form(const TMaestro& Maestro, QWidget* parent)
    : TFichero_Edit_Form(Maestro, parent)
{
    ConstruyeGeneral();
    PagPerfiles = ConstruyeLista("Perfiles", "perfil asociado", "Pulse para borrar y eliminar todos los perfiles asociados",
                                 Perfiles_Tree, Perfiles_PanelInfo, Perfiles_Imagen);
    PagAccesorios =
        ConstruyeLista("Accesorios", "accesorio asociado", "Pulse para borrar y eliminar todos los accesorios asociados",
                       Accesorios_Tree, Accesorios_PanelInfo, Accesorios_Imagen);
    PagPerfiles->setObjectName(QStringLiteral("PagPerfiles"));
    PagAccesorios->setObjectName(QStringLiteral("PagAccesorios"));
    ConstruyePuntos();
    Paginas->insertTab(0, PagGeneral, QStringLiteral(" General "));
    Paginas->insertTab(1, PagPerfiles, QStringLiteral("Perfiles"));
    Paginas->insertTab(2, PagAccesorios, QStringLiteral("Accesorios"));
    Paginas->insertTab(3, PagPuntos, QStringLiteral("Puntos"));
    connect(Paginas, &QTabWidget::currentChanged, this, [this](int p) { Guard::run([&] { Paginas_OnChange(p); }); });
    // The notes, last.
    const int notas = Paginas->count() - 1;
    Paginas->widget(notas)->setObjectName(QStringLiteral("PagNotas"));
    Paginas->setTabText(notas, QStringLiteral("Notas "));
    Paginas->setCurrentIndex(0);
    if (QWidget* cabecera = findChild<QWidget*>(QStringLiteral("LabCodigo")))
        static_cast<QLabel*>(cabecera)->setText(QStringLiteral("Perfil"));
}

TFichero_Perfiles_Edit_Form::~TFichero_Perfiles_Edit_Form()
{
    // Runs while the views and the tree models both still exist, as members and child widgets are
    // destroyed after this body. After a Form_OnHide it runs a second time, on models already
    // reset.
    DesvinculaVistas();
}

// The name serves as object name for Button_OnClick, as key in FBotones and as the text
// ActualizaControles tests. A new button therefore needs a branch in Button_OnClick and, unless
// its name ends in _Button_Show or _Button_ClipCopy, a place among the names enabled there.
QToolButton* TFichero_Perfiles_Edit_Form::Boton(QWidget* Parent, const QString& Nombre, const char* Glifo,
                                                const QString& Hint)
{
    QToolButton* t = MaestroFormas::BotonBarra(Parent, Nombre, Glifo, Hint);
    connect(t, &QToolButton::clicked, this, [this, t] { Guard::run([&] { Button_OnClick(t); }); });
    FBotones.insert(Nombre, t);
    return t;
}

// Serves both lists of the general page; the prefix decides the texts, the object names and the
// source of the cells. Any prefix but "Acabados" is treated as uses. The new grid is handed back
// through Grid, and the frame is returned for the caller's layout.
QWidget* TFichero_Perfiles_Edit_Form::ConstruyeGrid(QWidget* Parent, const char* Prefijo, const char* Palabra,
                                                   TMyDrawGrid*& Grid)
{
    const QString prefijo = QLatin1String(Prefijo);
    auto* marco = new QFrame(Parent);
    marco->setObjectName(prefijo + QStringLiteral("_Panel"));
    marco->setFrameStyle(QFrame::Box | QFrame::Plain);
    marco->setLineWidth(2);
    auto* v = new QVBoxLayout(marco);
    v->setContentsMargins(3, 3, 3, 3);
    v->setSpacing(2);
    auto* barra = new QHBoxLayout;
    const bool acabados = prefijo == QLatin1String("Acabados");
    const TTextosLista t = acabados ? textos("un acabado", "este acabado") : textos("una utilización", "esta utilización");
    barra->addWidget(Boton(marco, prefijo + QStringLiteral("_Button_Add"), "ADD", t.Add));
    barra->addWidget(Boton(marco, prefijo + QStringLiteral("_Button_Delete"), "DELETE", t.Delete));
    barra->addWidget(Boton(marco, prefijo + QStringLiteral("_Button_Edit"), "EDIT", t.Edit));
    barra->addWidget(Boton(marco, prefijo + QStringLiteral("_Button_Show"), "SHOW", t.Show));
    barra->addWidget(MaestroFormas::Etiqueta(marco, prefijo + QStringLiteral("_Label"), Utf8(Palabra)), 1,
                     Qt::AlignCenter);
    v->addLayout(barra);
    Grid = new TMyDrawGrid(marco);
    Grid->setObjectName(prefijo + QStringLiteral("_Grid"));
    Grid->setMinimumHeight(fontMetrics().height() * 6);
    TMyDrawGrid* g = Grid;
    // The lambdas outlive this call, so they copy acabados instead of referring to it. They read
    // the Datos_Perfil pointers at each call, which lets the grid exist before a profile is loaded
    // and after it is closed.
    g->SetOnCellGet([acabados](TMyDrawGrid*, int l, int c, QString& texto) {
        // Lines outside the view give nothing.
        if (acabados) {
            if (const TDatos_Perfil_Acabados_Item* a = DP::DatosPerfilAcabados ? DP::DatosPerfilAcabados->Items(l) : nullptr)
                texto = Perfiles::CeldaAcabado(*a, c);
        } else if (const TDatos_Perfil_Utilizaciones_Item* u =
                       DP::DatosPerfilUtilizaciones ? DP::DatosPerfilUtilizaciones->Items(l) : nullptr) {
            texto = Perfiles::CeldaUtilizacion(*u, c);
        }
    });
    g->SetOnOperation([acabados](TMyDrawGrid*, TMyDrawGrid_Operation op, int l) {
        Guard::run([&] {
            if (op != dgeoShow)
                return;
            if (acabados)
                Fichero_Perfiles_Edit_EditAcabado::Abrir(DP::DatosPerfilAcabados, General::rem_Show, l);
            else
                Fichero_Perfiles_Edit_EditUtilizacion::Abrir(DP::DatosPerfilUtilizaciones, General::rem_Show, l);
        });
    });
    v->addWidget(g, 1);
    Marco(g);
    return marco;
}

// The pattern made these controls from the master's description but left nearly all unplaced; here
// each is moved into the page and gets its label. The grid has two blocks of label, control and
// name, in columns 0 to 2 and 4 to 6, with column 3 as a gap.
void TFichero_Perfiles_Edit_Form::ConstruyeGeneral()
{
    PagGeneral = new QWidget(Paginas);
    PagGeneral->setObjectName(QStringLiteral("PagGeneral"));
    auto* v = new QVBoxLayout(PagGeneral);
    auto* datos = new QWidget(PagGeneral);
    datos->setObjectName(QStringLiteral("PanelGeneral"));
    auto* g = new QGridLayout(datos);
    g->setContentsMargins(0, 0, 0, 0);
    g->setColumnStretch(2, 1);
    g->setColumnStretch(6, 1);
    g->setColumnMinimumWidth(3, 16);
    v->addWidget(datos);

    // Takes the control over by field name and reparents it, since the layout belongs to datos.
    // The label's name is made from the control's, EdSerie giving LabSerie. The width allows ancho
    // digits plus 14 pixels: 10 digits of 8 pixels make 94.
    const auto control = [&](const char* campo, const char* etiqueta, int fila, int col, int ancho) {
        QWidget* w = ControlDe(QLatin1String(campo));
        w->setParent(datos);
        w->setFixedWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * ancho + 14);
        QLabel* l = MaestroFormas::Etiqueta(datos, QStringLiteral("Lab") + w->objectName().mid(2), Utf8(etiqueta));
        l->setBuddy(w);
        g->addWidget(l, fila, col);
        g->addWidget(w, fila, col + 1);
        return l;
    };
    const auto nombre = [&](const char* panel, int fila, int col) { g->addWidget(panelNombre(datos, panel), fila, col); };
    control("PROVEEDOR", "Proveedor", 0, 0, 10);
    nombre("PanProveedor", 0, 2);
    control("REAGRUPAMI", "Reagrup.", 1, 0, 5);
    nombre("PanReagrupami", 1, 2);
    control("TABJUNQCOD", "Tabla junq.", 2, 0, 14);
    nombre("PanTabjunqcod", 2, 2);
    control("SERIE", "Serie", 0, 4, 11);
    nombre("PanSerie", 0, 6);
    control("CODIGONUE", "Código nuevo", 1, 4, 14);
    nombre("PanCodigoNue", 1, 6);
    {
        QWidget* observac = ControlDe(QStringLiteral("OBSERVAC"));
        observac->setParent(datos);
        observac->setMinimumWidth(200);
        QLabel* l = MaestroFormas::Etiqueta(datos, QStringLiteral("LabObservac"), QStringLiteral("Observacs."));
        l->setBuddy(observac);
        g->addWidget(l, 2, 4);
        g->addWidget(observac, 2, 5, 1, 2);
    }

    // The bar measures, material, state and the OK flag, in one row.
    auto* fila = new QHBoxLayout;
    // Like control, but for a running row: no grid position, and a gap of 10 pixels after each
    // pair. The label is returned so that the caller can hide it.
    const auto enFila = [&](const char* campo, const char* etiqueta, int ancho) {
        QWidget* w = ControlDe(QLatin1String(campo));
        w->setParent(datos);
        w->setFixedWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * ancho + 14);
        QLabel* l = MaestroFormas::Etiqueta(datos, QStringLiteral("Lab") + w->objectName().mid(2), Utf8(etiqueta));
        l->setBuddy(w);
        fila->addWidget(l);
        fila->addWidget(w);
        fila->addSpacing(10);
        return l;
    };
    enFila("DPTMEDBAR", "Med.barra", 6);
    enFila("DPTMEDDES", "Descabezado", 5);
    enFila("DPTMEDSIE", "Corte sierra", 5);
    enFila("MATERIAL", "Material", 14);
    // The weight is never shown.
    QLabel* peso = enFila("PESO", "Peso", 7);
    peso->hide();
    ControlDe(QStringLiteral("PESO"))->hide();
    enFila("ESTADO", "Estado", 18);
    // OK is the one control here that the pattern has placed itself, in the header, so it must
    // leave that layout before it joins this row.
    if (QWidget* ok = ControlDe(QStringLiteral("OK"))) {
        LayoutPagina(mpg_Cabecera)->removeWidget(ok);
        ok->setParent(datos);
        fila->addWidget(ok);
    }
    fila->addStretch(1);
    g->addLayout(fila, 3, 0, 1, 7);

    // Below: the finishes, the uses and the section picture.
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(ConstruyeGrid(PagGeneral, "Acabados", "Acabados", Acabados_Grid), 2);
    abajo->addWidget(ConstruyeGrid(PagGeneral, "Utilizaciones", "Utilizaciones", Utilizaciones_Grid), 3);
    ImagenPanel = new QFrame(PagGeneral);
    ImagenPanel->setObjectName(QStringLiteral("ImagenPanel"));
    ImagenPanel->setFrameShape(QFrame::StyledPanel);
    ImagenPanel->setAutoFillBackground(true);
    auto* iv = new QVBoxLayout(ImagenPanel);
    auto* ib = new QHBoxLayout;
    const TTextosLista t = textos("un plano", "este plano");
    ib->addWidget(Boton(ImagenPanel, QStringLiteral("DibBmp_Button_Add"), "ADD", t.Add));
    ib->addWidget(Boton(ImagenPanel, QStringLiteral("DibBmp_Button_Delete"), "DELETE", t.Delete));
    ib->addWidget(Boton(ImagenPanel, QStringLiteral("DibBmp_Button_Edit"), "EDIT", t.Edit));
    ib->addWidget(Boton(ImagenPanel, QStringLiteral("DibBmp_Button_Show"), "SHOW", t.Show));
    ib->addStretch(1);
    iv->addLayout(ib);
    Imagen = new TMyImage(ImagenPanel);
    Imagen->setObjectName(QStringLiteral("Imagen"));
    Imagen->setMinimumSize(220, 180);
    Imagen->setCenter(true);
    Imagen->setProportional(true);
    Imagen->setStretch(true);
    Imagen->setTransparent(true);
    iv->addWidget(Imagen, 1);
    abajo->addWidget(ImagenPanel, 2);
    v->addLayout(abajo, 1);
}

// Makes the page for a tree of associated items; Perfiles and Accesorios differ only in prefix and
// wording. The three reference arguments receive the tree, the information line and the picture,
// which the selection handlers and VinculaVistas later fill.
QWidget* TFichero_Perfiles_Edit_Form::ConstruyeLista(const char* Prefijo, const char* Palabra, const char* HintClear,
                                                     TPerfilesArbol*& Tree, QLabel*& Info, TMyImage*& Imagen_)
{
    const QString prefijo = QLatin1String(Prefijo);
    auto* pagina = new QWidget(Paginas);
    auto* v = new QVBoxLayout(pagina);
    auto* arriba = new QHBoxLayout;
    const QString palabra = Utf8(Palabra);
    const QString un = QStringLiteral("un ") + palabra, este = QStringLiteral("este ") + palabra;
    const TTextosLista t = textos(un.toUtf8().constData(), este.toUtf8().constData());
    auto* barra = new QHBoxLayout;
    barra->addWidget(Boton(pagina, prefijo + QStringLiteral("_Button_Add"), "ADD", t.Add));
    barra->addWidget(Boton(pagina, prefijo + QStringLiteral("_Button_Delete"), "DELETE", t.Delete));
    barra->addWidget(Boton(pagina, prefijo + QStringLiteral("_Button_Edit"), "EDIT", t.Edit));
    barra->addWidget(Boton(pagina, prefijo + QStringLiteral("_Button_Show"), "SHOW", t.Show));
    barra->addWidget(Boton(pagina, prefijo + QStringLiteral("_Button_Clear"), "CLEAR", Utf8(HintClear)));
    barra->addWidget(Boton(pagina, prefijo + QStringLiteral("_Button_ClipCopy"), "CLIPBOARDCOPY",
                           QStringLiteral("Pulse para copiar todo al portapapeles")));
    barra->addWidget(Boton(pagina, prefijo + QStringLiteral("_Button_ClipPaste"), "CLIPBOARDPASTE",
                           QStringLiteral("Pulse para pegar todo desde el portapapeles")));
    barra->addWidget(Boton(pagina, prefijo + QStringLiteral("_Button_ClipPasteOptions"), "CLIPBOARDPASTEOPTIONS",
                           QStringLiteral("Pulse para pegar desde el portapapeles solo lo que elija")));
    barra->addStretch(1);
    auto* izquierda = new QVBoxLayout;
    izquierda->addLayout(barra);
    Info = MaestroFormas::Etiqueta(pagina, prefijo + QStringLiteral("_PanelInfo"), QStringLiteral("Info..."));
    Info->setFrameShape(QFrame::StyledPanel);
    QFont f = Info->font();
    f.setBold(true);
    Info->setFont(f);
    izquierda->addWidget(Info);
    izquierda->addStretch(1);
    arriba->addLayout(izquierda, 1);
    Imagen_ = new TMyImage(pagina);
    Imagen_->setObjectName(prefijo + QStringLiteral("_Imagen"));
    Imagen_->setFixedSize(160, 110);
    Imagen_->setCenter(true);
    Imagen_->setProportional(true);
    Imagen_->setStretch(true);
    Imagen_->setTransparent(true);
    arriba->addWidget(Imagen_);
    v->addLayout(arriba);
    auto* marco = new QFrame(pagina);
    marco->setObjectName(prefijo + QStringLiteral("_Panel"));
    marco->setFrameStyle(QFrame::Box | QFrame::Plain);
    marco->setLineWidth(2);
    auto* mv = new QVBoxLayout(marco);
    mv->setContentsMargins(2, 2, 2, 2);
    Tree = new TPerfilesArbol(marco);
    Tree->setObjectName(prefijo + QStringLiteral("_Tree"));
    mv->addWidget(Tree);
    v->addWidget(marco, 1);
    Marco(Tree);
    return pagina;
}

// The frame is simply the control's parent, so the control must be made inside the frame meant for
// it. Only labels that are already direct children are recoloured; each gets its own WindowText so
// that it no longer inherits the frame's.
void TFichero_Perfiles_Edit_Form::Marco(QWidget* Control)
{
    QWidget* marco = Control->parentWidget();
    // Its texts keep the window's colour whatever the frame's line shows.
    for (QLabel* l : marco->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
        l->setPalette(lp);
    }
    // Enter and Esc act in the control while it has the focus.
    (new TFocusFrame(Control, marco, fflLine))->SetRoles({Button_Exit, Button_Save, &FExitSaveDefaults});
}

// Watches the drawing's mouse moves without consuming them: the event goes on to the base filter
// in every case, whose answer decides whether it travels further.
bool TFichero_Perfiles_Edit_Form::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Puntos_Dibujo && Objeto == Puntos_Dibujo && Evento->type() == QEvent::MouseMove)
        Guard::run([&] { Puntos_Dibujo_OnMouseMove(static_cast<QMouseEvent*>(Evento)->position().toPoint()); });
    return TFichero_Edit_Form::eventFilter(Objeto, Evento);
}

// The profile has to be loaded first, because the line counts of the grids and the tree models are
// taken from its lists. The remembered layout of the points page is applied before
// ActualizaControles, which ends in ActualizaZoom. Line −1 then starts the points page with no
// point selected.
void TFichero_Perfiles_Edit_Form::Form_OnShow()
{
    TFichero_Edit_Form::Form_OnShow();
    GeneralApollo::TApolloTable2* t = Maestro().TablaPrincipal();
    // Cuts the padding at the end, so a field of blanks counts as empty in the test below.
    const auto campo = [t](const char* c) { return General::Str_TrimRight(t->FieldByName(QLatin1String(c))->AsString()); };
    if (DP::PerfilCreated())
        DP::LoadPerfil(campo("CODIGO"));

    // The names of the codes shown.
    const struct {
        const char* Panel;
        const char* Campo;
        void (*Nombre)(const QString&, QString&);
    } nombres[] = {
        {"PanSerie", "SERIE", &Global::Series_Nombre},
        {"PanProveedor", "PROVEEDOR", &Global::Proveedo_Nombre},
        {"PanReagrupami", "REAGRUPAMI", &Global::Reagrupa_Nombre},
        {"PanTabjunqcod", "TABJUNQCOD", &Global::Tabjunqu_Nombre},
    };
    // texto starts empty for each panel, so a blank code wipes the name left by the record shown
    // before. The panel names must match those given in ConstruyeGeneral, as findChild has to find
    // them.
    for (const auto& n : nombres) {
        QString texto;
        const QString codigo = campo(n.Campo);
        if (!codigo.isEmpty())
            n.Nombre(codigo, texto);
        findChild<QLabel*>(QLatin1String(n.Panel))->setText(texto);
    }
    findChild<QLabel*>(QStringLiteral("PanCodigoNue"))->setText(Dialogo_NombrePerfil(campo("CODIGONUE")));
    muestraImagen(Imagen, t->FindField(QStringLiteral("DIBBMP")));

    ActualizaGrids(0, true, -1);
    FPuntos_Dibujo_Loaded = false;
    FSeccionesOtras.clear();
    VinculaVistas();
    // The points page as the run left it.
    Fichero_Perfiles_Edit::TRecuerdoPuntos& r = Fichero_Perfiles_Edit::RecuerdoPuntos();
    const int columna = Perfiles::AnchoColumnaPuntos(r.Ancho, General::Screen_WorkArea(this).width());
    // The second width is at least 1 even when the remembered column is wider than the form: 900 −
    // 1000 would give −100.
    Puntos_Splitter->setSizes({columna, std::max(1, width() - columna)});
    FBotones.value(QStringLiteral("Puntos_Button_Encuentros"))->setChecked(r.Lista);
    Puntos_Encuentros_Panel->setVisible(r.Lista);
    FBotones.value(QStringLiteral("Puntos_Button_Otro"))->setChecked(r.Compo);
    Puntos_Dibujo->SetMarginPercent(r.Margen);
    ActualizaControles();
    Puntos_Tree_OnChangeSel(-1);
    Paginas->setCurrentWidget(PagGeneral);
    General::Form_ScaleAndPlace(this, 0);
    General::Control_SetFocus(std::vector<QWidget*>{EdCodigo, EdNombre, Button_Exit});
}

// Saves the layout of the points page, then releases in the order views, drawing, profile: the
// tree models are built on the lists that ClosePerfil closes, so they have to go before it. Lista
// and Compo need no saving here, as Button_OnClick writes them at once.
void TFichero_Perfiles_Edit_Form::Form_OnHide()
{
    Fichero_Perfiles_Edit::TRecuerdoPuntos& r = Fichero_Perfiles_Edit::RecuerdoPuntos();
    // A column folded to 0 is not remembered, so the next showing starts from the last width above
    // 0.
    if (const QList<int> tam = Puntos_Splitter->sizes(); !tam.isEmpty() && tam.front() > 0)
        r.Ancho = tam.front();
    r.Margen = Puntos_Dibujo->MarginPercent();
    DesvinculaVistas();
    Puntos_Dibujo->DwgsSurface()->DwgsClear();
    Puntos_Dibujo->DwgsSurface()->PicturesClear();
    Puntos_Dibujo->DwgsSurface()->PointsClear();
    FSeccionesOtras.clear();
    if (DP::PerfilCreated())
        DP::ClosePerfil();
    TFichero_Edit_Form::Form_OnHide();
}

// Makes a fresh model for each tree over the shared list, gives it to the view and hooks the
// selection. Without a profile object the models stay null, which is why Button_OnClick tests them
// before use. DesvinculaVistas is the counterpart and has to run before the next call, or the
// list's signals would be connected twice.
void TFichero_Perfiles_Edit_Form::VinculaVistas()
{
    if (!DP::PerfilCreated())
        return;
    FPerfilesArbol = std::make_unique<TDatos_Perfil_Perfiles_Arbol>(DP::DatosPerfilPerfiles);
    FPerfilesArbol->SetTreeViewReadOnly(FEditMode == General::rem_Show);
    // Two conditions must hold, on the operation asked for and on the mode of the form; the &&
    // chain stops before Abrir when either fails, so no dialog opens. The accessory and point
    // trees follow the same rule.
    FPerfilesArbol->TreeViewOnEdit = [this](General::TRecordEditDeleteMode m, TDatos_Perfil_Perfiles_Item& p) {
        // Shown only: any mode but Show is refused.
        return m == General::redm_Show && FEditMode == General::rem_Show &&
               Fichero_Perfiles_Edit_EditPerfil::Abrir(DP::DatosPerfilPerfiles, General::rem_Show, p);
    };
    Perfiles_Tree->SetModelo(FPerfilesArbol.get());
    FPerfilesArbol->SetTreeViewOnChangeSel([this](int l) { Perfiles_Tree_OnChangeSel(l); });

    FAccesoriosArbol = std::make_unique<TDatos_Perfil_Accesorios_Arbol>(DP::DatosPerfilAccesorios);
    FAccesoriosArbol->SetTreeViewReadOnly(FEditMode == General::rem_Show);
    FAccesoriosArbol->TreeViewOnEdit = [this](General::TRecordEditDeleteMode m, TDatos_Perfil_Accesorios_Item& p) {
        return m == General::redm_Show && FEditMode == General::rem_Show &&
               Fichero_Perfiles_Edit_EditAccesorio::Abrir(DP::DatosPerfilAccesorios, General::rem_Show, p);
    };
    Accesorios_Tree->SetModelo(FAccesoriosArbol.get());
    FAccesoriosArbol->SetTreeViewOnChangeSel([this](int l) { Accesorios_Tree_OnChangeSel(l); });

    // FPuntosArbol is made further down; the read-only test looks at the member when it is called,
    // not now, and counts a missing tree as read-only.
    if (TDatos_Perfil_Encuentros* e = DP::DatosPerfilEncuentros) {
        // Space on the list changes the point's codes while the points are editable.
        Puntos_Encuentros->SetModelo(e, [this] { return !FPuntosArbol || FPuntosArbol->TreeViewReadOnly(); });
        connect(e, &TDatos_Perfil_Encuentros::SeleccionPedida, Puntos_Encuentros, [this, e](int fila) {
            // Without the blocker, moving the current row would come straight back through
            // currentChanged to SetListSelectedItem.
            const QSignalBlocker b(Puntos_Encuentros->selectionModel());
            Puntos_Encuentros->setCurrentIndex(e->index(fila));
        });
        connect(Puntos_Encuentros->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [e](const QModelIndex& i) { Guard::run([&] { e->SetListSelectedItem(i.row()); }); });
        // The list is shared and not owned by the form, so this callback must be cleared before
        // the form goes; DesvinculaVistas does it.
        e->ListOnChangeSel = [this](int n) { Puntos_Encuentros_OnChangeSel(n); };
    }
    FPuntosArbol = std::make_unique<TDatos_Perfil_Puntos_Arbol>(DP::DatosPerfilPuntos);
    FPuntosArbol->SetTreeViewReadOnly(FEditMode == General::rem_Show);
    FPuntosArbol->TreeViewOnEdit = [this](General::TRecordEditDeleteMode m, TDatos_Perfil_Puntos_Item& p) {
        return m == General::redm_Show && FEditMode == General::rem_Show &&
               Fichero_Perfiles_Edit_EditPunto::Abrir(DP::DatosPerfilPuntos, General::rem_Show, p);
    };
    Puntos_Tree->SetModelo(FPuntosArbol.get());
    FPuntosArbol->SetTreeViewOnChangeSel([this](int l) { Puntos_Tree_OnChangeSel(l); });
}

// Called from both Form_OnHide and the destructor, so it tests each pointer first. The models are
// deleted last: a view must not be left holding a model that reset() has destroyed.
void TFichero_Perfiles_Edit_Form::DesvinculaVistas()
{
    // The trees let go of the models before the models leave their views.
    if (Perfiles_Tree)
        Perfiles_Tree->SetModelo(nullptr);
    if (Accesorios_Tree)
        Accesorios_Tree->SetModelo(nullptr);
    if (Puntos_Tree)
        Puntos_Tree->SetModelo(nullptr);
    if (TDatos_Perfil_Encuentros* e = DP::DatosPerfilEncuentros) {
        e->ListOnChangeSel = nullptr;
        e->AlCambiarPunto = nullptr;
        // Only a list still bound to this view is unhooked; disconnect drops the signal
        // connections VinculaVistas made from the list to the view, which would otherwise pile up
        // with each showing.
        if (Puntos_Encuentros && Puntos_Encuentros->model() == e) {
            disconnect(e, nullptr, Puntos_Encuentros, nullptr);
            Puntos_Encuentros->SetModelo(nullptr, nullptr);
        }
    }
    FPerfilesArbol.reset();
    FAccesoriosArbol.reset();
    FPuntosArbol.reset();
}

// Cuales is a bit mask, bit 0 for the finishes and bit 1 for the uses, with 0 meaning both: 2
// skips i = 0, as 2 & 1 is 0, and handles i = 1. Montaje sets columns and line counts anew, needed
// after loading; without it only modes and colours are renewed. A Linea of 0 or more is selected,
// −1 leaves the selection alone.
void TFichero_Perfiles_Edit_Form::ActualizaGrids(unsigned Cuales, bool Montaje, int Linea)
{
    const bool costes = Global::Permiso(MaestroFormas::kPermisoCostes);
    const struct {
        TMyDrawGrid* Grid;
        QStringList Columnas;
        int Lineas;
    } grids[] = {
        {Acabados_Grid, Perfiles::ColumnasAcabados(costes), DP::DatosPerfilAcabados ? DP::DatosPerfilAcabados->ItemsCount() : 0},
        {Utilizaciones_Grid, Perfiles::ColumnasUtilizaciones(),
         DP::DatosPerfilUtilizaciones ? DP::DatosPerfilUtilizaciones->ItemsCount() : 0},
    };
    for (unsigned i = 0; i < 2; ++i) {
        if (Cuales && !(Cuales & (1u << i)))
            continue;
        TMyDrawGrid* g = grids[i].Grid;
        // Read-only, Show only: Enter, Space and a double click show the line.
        g->SetEditMode(dgeemEditFull);
        g->SetOperationsOk(1u << dgeoShow);
        General::Control_SetColor(g, palette().color(QPalette::Button));
        if (Montaje) {
            g->Columns_SetAll(grids[i].Columnas, true);
            g->SetLinesCount(grids[i].Lineas);
            g->UpdateAll();
        }
        if (Linea >= 0)
            g->SetLineSelected(Linea);
        g->viewport()->update();
    }
}

// The base goes first with the common states; the rest needs the grids and buttons built by the
// constructor, so without the first grid it stops.
void TFichero_Perfiles_Edit_Form::ActualizaControles()
{
    TFichero_Edit_Form::ActualizaControles();
    if (!Acabados_Grid)
        return;
    ImagenPanel->setPalette(QPalette(palette().color(QPalette::Button)));
    ActualizaGrids(0, false, -1);
    // Shown only: each list shows and copies; nothing adds, changes, clears or pastes.
    for (auto it = FBotones.cbegin(); it != FBotones.cend(); ++it) {
        const QString& n = it.key();
        // A list of what is allowed: a button not matched here is disabled, both zoom buttons
        // included, so ActualizaZoom has to come after this loop. The ending _Button_ClipCopy does
        // not let _Button_ClipPaste through.
        const bool activo = n.endsWith(QLatin1String("_Button_Show")) || n.endsWith(QLatin1String("_Button_ClipCopy")) ||
                            n == QLatin1String("Puntos_Button_Select") || n == QLatin1String("Puntos_Button_Encuentros") ||
                            n == QLatin1String("Puntos_Button_Otro");
        it.value()->setEnabled(activo);
    }
    Puntos_Dibujo->SetColor(PerfilesDibujo::kCaraBoton);
    Puntos_Dibujo->SetColorBack(PerfilesDibujo::kCaraBoton);
    ActualizaZoom();
}

// Takes the clicks of the buttons made by Boton. A test that ends in a model pointer fails when no
// profile was bound, and as no later name matches, the click does nothing.
void TFichero_Perfiles_Edit_Form::Button_OnClick(QWidget* Boton)
{
    namespace C = Fichero_Perfiles_Edit_Clipboard;
    const QString n = Boton->objectName();
    if (n == QLatin1String("Acabados_Button_Show"))
        Acabados_Grid->RunOperation(dgeoShow);
    else if (n == QLatin1String("Utilizaciones_Button_Show"))
        Utilizaciones_Grid->RunOperation(dgeoShow);
    else if (n == QLatin1String("Perfiles_Button_Show") && FPerfilesArbol)
        FPerfilesArbol->DoOperationShow();
    else if (n == QLatin1String("Accesorios_Button_Show") && FAccesoriosArbol)
        FAccesoriosArbol->DoOperationShow();
    else if (n == QLatin1String("Perfiles_Button_ClipCopy"))
        C::Clipboard_CopiarPerfiles();
    else if (n == QLatin1String("Accesorios_Button_ClipCopy"))
        C::Clipboard_CopiarAccesorios();
    else if (n == QLatin1String("Puntos_Button_Show") && FPuntosArbol)
        FPuntosArbol->DoOperationShow();
    else if (n == QLatin1String("Puntos_Button_ClipCopy"))
        C::Clipboard_CopiarPuntos();
    else if (n == QLatin1String("Puntos_Button_Select") && FPuntosArbol)
        // Marks only an editable tree: here it changes nothing.
        FPuntosArbol->DoOperationMark();
    else if (n == QLatin1String("Puntos_Button_Encuentros")) {
        // r is a reference, so the flip is remembered at once; button and panel are then set from
        // it and not from their own state.
        Fichero_Perfiles_Edit::TRecuerdoPuntos& r = Fichero_Perfiles_Edit::RecuerdoPuntos();
        r.Lista = !r.Lista;
        FBotones.value(n)->setChecked(r.Lista);
        Puntos_Encuentros_Panel->setVisible(r.Lista);
    } else if (n == QLatin1String("Puntos_Button_Otro")) {
        Fichero_Perfiles_Edit::TRecuerdoPuntos& r = Fichero_Perfiles_Edit::RecuerdoPuntos();
        r.Compo = !r.Compo;
        FBotones.value(n)->setChecked(r.Compo);
        Puntos_Encuentros_OnChangeSel(DP::DatosPerfilEncuentros ? DP::DatosPerfilEncuentros->ListSelectedItem() : -1);
    } else if (n == QLatin1String("Puntos_Button_ZoomOut") || n == QLatin1String("Puntos_Button_ZoomIn")) {
        Fichero_Perfiles_Edit::TRecuerdoPuntos& r = Fichero_Perfiles_Edit::RecuerdoPuntos();
        // Both buttons only move the margin percentage; it goes into RecuerdoPuntos first, then to
        // the drawing, and ActualizaZoom follows once the new value is in place.
        r.Margen = n.endsWith(QLatin1String("Out")) ? Perfiles::ZoomMenos(r.Margen) : Perfiles::ZoomMas(r.Margen);
        Puntos_Dibujo->SetMarginPercent(r.Margen);
        Puntos_Dibujo->Redraw();
        ActualizaZoom();
    } else if (n == QLatin1String("DibBmp_Button_Show")) {
        // A record without a stored drawing opens nothing: the field must exist, be a blob and
        // hold at least one byte.
        const db::TField* dwg = Maestro().TablaPrincipal()->FindField(QStringLiteral("DIBDWG"));
        if (dwg && dwg->IsBlob() && dwg->BlobSize() > 0)
            Fichero_Perfiles_Edit_EditDibujo::Abrir(QString(), Imagen);
    }
}

// Looks the code up in the twin table, so the main table stays on the record the form shows. The
// conditions run left to right: no line, no table or a closed table ends the test before the
// search. When nothing is found, name and picture are emptied so that they do not describe the
// line selected before.
void TFichero_Perfiles_Edit_Form::Perfiles_Tree_OnChangeSel(int Linea)
{
    const TDatos_Perfil_Perfiles_Item* p = DP::DatosPerfilPerfiles ? DP::DatosPerfilPerfiles->Items(Linea) : nullptr;
    db::TApolloTable* gemela = Maestro().TablaGemela();
    const bool hallado = p && gemela && gemela->Active() &&
                         GeneralApollo::Apollo_Busca(gemela, kCod, Maestro().Clave(p->PerfilAsociadoCod));
    Perfiles_PanelInfo->setText(hallado ? General::Str_TrimRight(gemela->FieldByName(QStringLiteral("NOMBRE"))->AsString())
                                        : QString());
    // isHidden is true only for a widget hidden explicitly; isVisible would also be false while
    // its page is not in front.
    if (hallado && !Perfiles_Imagen->isHidden())
        muestraImagen(Perfiles_Imagen, gemela->FindField(QStringLiteral("DIBBMP")));
    else
        General::Image_Clear(Perfiles_Imagen);
}

// Works like Perfiles_Tree_OnChangeSel, but the code belongs to another master: both the twin
// table and the search key come from the accessories, and the picture field is IMG instead of
// DIBBMP.
void TFichero_Perfiles_Edit_Form::Accesorios_Tree_OnChangeSel(int Linea)
{
    const TDatos_Perfil_Accesorios_Item* a = DP::DatosPerfilAccesorios ? DP::DatosPerfilAccesorios->Items(Linea) : nullptr;
    const TMaestro& accesorios = Maestro_Basico(Global::fm_Accesorios);
    db::TApolloTable* gemela = accesorios.TablaGemela();
    const bool hallado = a && gemela && gemela->Active() &&
                         GeneralApollo::Apollo_Busca(gemela, kCod, accesorios.Clave(a->Accesorio));
    Accesorios_PanelInfo->setText(
        hallado ? General::Str_TrimRight(gemela->FieldByName(QStringLiteral("NOMBRE"))->AsString()) : QString());
    if (hallado)
        muestraImagen(Accesorios_Imagen, gemela->FindField(QStringLiteral("IMG")));
    else
        General::Image_Clear(Accesorios_Imagen);
}

} // namespace talvex
