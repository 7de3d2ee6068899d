/*
 * Asks for a bulk change to glasses or glass families and runs it. TVidrios_Calc_Form builds the
 * controls and handles them without knowing the set behind them, TVidrios_CalcDe ties it to a
 * change set of type T, and the two final forms add what is theirs alone. On show, the form takes
 * a copy of the set kept from the last confirmed run; each control left or clicked writes to that
 * copy through Edit_OnExit. Pressing OK checks everything again and asks for confirmation, hiding
 * after an OK stores the copy back, and abreCalc then calls DoIt and reports the result.
 */
#include "masters_business/vidrios/Fichero_Vidrios_Calc.h"

#include "catalogue/vidrios/Datos_Vidrios_CambiosMasivos.h"
#include "controls/General_Controls.h"
#include "controls/dialogs/DlgBase.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "controls/inputs/MyPanel.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Labels.h"
#include "controls/runtime/General_Style.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/general/General_Text.h"
#include "masters_business/vidrios/Fichero_Vidrios_Tramos.h"
#include "masters_business/vidrios/Vidrios_Casillas.h"
#include "masters_business/vidrios/Vidrios_Valores.h"
#include "masters_common/Maestro_Formas.h"
#include "platform/base/Guard.h"
#include "store/Data.h"
#include "store/Filtros_Classes.h"
#include "store/Global_Permisos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace talvex {

namespace {

using MaestroFormas::Hint;

const char* const kHintModo = "Indica si vamos a fijar un nuevo valor, o incrementar/decrementar el valor actual según "
                              "una cantidad, o incrementar/decrementar el valor actual según un porcentaje";

// The sets kept for the run; the first opening of each starts empty.
struct TGuardados {
    TDatos_VidrioVid_Changes Vidrios;
    TDatos_VidrioFam_Changes Familias;
    // True until the first opening and again after Olvida. The flag only marks the set as stale;
    // TomaGuardados does the clearing.
    bool PrimeroVidrios = true;
    bool PrimeroFamilias = true;
};

// Built on the first call and shared by all openings of both forms until the program ends. Nothing
// here writes it to disk.
TGuardados& guardados()
{
    static TGuardados g;
    return g;
}

TMyCheckBox* casilla(QWidget* Parent, const QString& Nombre, const QString& Caption, const char* Pista)
{
    auto* k = new TMyCheckBox(Parent);
    k->setObjectName(Nombre);
    k->SetCaption(Caption);
    Hint(k, QString::fromUtf8(Pista));
    // Its caption whole, however narrow its column gets.
    k->setMinimumWidth(k->sizeHint().width());
    return k;
}

// Whether a code exists in a master's table (its twin, tag COD).
std::function<bool(const QString&)> existeEn(db::TApolloTable* Gemela)
{
    // With no table, or a closed one, every code is answered as not existing. The table is held by
    // pointer only, so it must outlive the returned function.
    return [Gemela](const QString& clave) {
        return Gemela && Gemela->Active() && GeneralApollo::Apollo_Busca(Gemela, MaestroFormas::kCod, clave);
    };
}

} // namespace

// --- What both forms share ------------------------------------------------------

TVidrios_Calc_Form::TVidrios_Calc_Form(bool Familias, QWidget* parent) : TForm(parent), FFamilias(Familias) {}

TVidrios_Calc_Form::~TVidrios_Calc_Form() = default;

// Called by the constructors of the final forms, once their change set exists. FFamilias decides
// which controls are made: without it there are no inherit boxes, with it there is no glass filter
// and no family box. Those not made stay null, which is why the code further down tests the
// pointers before using them.
void TVidrios_Calc_Form::Construye(TDatos_Vidrio_TablasTramos* Parametros)
{
    setWindowTitle(QStringLiteral("Modificar varios registros"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);

    PanelFiltros = new TMyPanel(this);
    PanelFiltros->setObjectName(QStringLiteral("PanelFiltros"));
    auto* filtros = new QGridLayout(PanelFiltros);
    filtros->setContentsMargins(10, 6, 10, 6);
    const auto filtro = [&](const char* nombre, const char* etiqueta, const char* pista, int fila) {
        auto* e = new QLineEdit(PanelFiltros);
        e->setObjectName(QLatin1String(nombre));
        e->setMinimumWidth(420);
        MaestroFormas::Mayusculas(e);
        Hint(e, QString::fromUtf8(pista));
        // Drops the leading "Ed" of the box's name and puts "Lab" in its place, so
        // "EdFiltroVidrios" gets the label "LabFiltroVidrios".
        auto* l = MaestroFormas::Etiqueta(PanelFiltros, QStringLiteral("Lab") + QLatin1String(nombre).mid(2),
                                          QString::fromUtf8(etiqueta));
        l->setBuddy(e);
        filtros->addWidget(l, fila, 0);
        filtros->addWidget(e, fila, 1);
        return e;
    };
    if (!FFamilias)
        EdFiltroVidrios = filtro("EdFiltroVidrios", "Vidrios",
                                 "Puede indicar los vidrios a los que afectará el cambio, de la forma \"vid1, vid2, "
                                 "vid3\" o de la forma \"vid1 .. vid3\"",
                                 0);
    EdFiltroFamilias = filtro("EdFiltroFamilias", "Familias",
                              "Puede indicar las familias a las que afectará el cambio, de la forma \"fam1, fam2, "
                              "fam3\" o de la forma \"fam1 .. fam3\"",
                              1);
    Button_Ok = new TMyButton(PanelFiltros);
    Button_Ok->setObjectName(QStringLiteral("Button_Ok"));
    Button_Exit = new TMyButton(PanelFiltros);
    Button_Exit->setObjectName(QStringLiteral("Button_Exit"));
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(Button_Ok);
    botones->addWidget(Button_Exit);
    // The buttons sit in the third column and span both filter rows, so they keep their place when
    // the families form leaves row 0 empty.
    filtros->addLayout(botones, 0, 2, 2, 1);
    filtros->setColumnStretch(2, 1);
    PanelFiltros->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(PanelFiltros);

    Paginas = new QTabWidget(this);
    Paginas->setObjectName(QStringLiteral("Paginas"));
    layout->addWidget(Paginas, 1);
    auto* principal = new QWidget(Paginas);
    principal->setObjectName(QStringLiteral("PaginaPrincipal"));
    Paginas->addTab(principal, QStringLiteral("Principal"));
    auto* columnas = new QHBoxLayout(principal);
    columnas->setSpacing(24);
    std::array<QGridLayout*, 2> rejillas{};
    for (QGridLayout*& g : rejillas) {
        auto* w = new QWidget(principal);
        g = new QGridLayout(w);
        g->setContentsMargins(4, 4, 4, 4);
        g->setVerticalSpacing(6);
        columnas->addWidget(w, 1, Qt::AlignTop);
    }
    const char* const pistaCambio = FFamilias ? "Indica si este valor de las familias va a ser modificado"
                                              : "Indica si este valor concreto de los vidrios va a ser modificado";
    const char* const pistaValor =
        FFamilias ? "Es el nuevo valor que va a fijar en las familias" : "Indique el nuevo valor a fijar en los vidrios";
    // For glasses the columns are change 0, value 1, panel or mode 2; for families they are change
    // 0, inherit 1, value 2, panel or mode 3. Column 1 serves both purposes without a clash, as
    // inherit boxes are made only for families.
    const int columnaCambio = 0, columnaHerencia = 1, columnaValor = FFamilias ? 2 : 1, columnaPanel = columnaValor + 1;
    if (!FFamilias) {
        // The family a glass belongs to is not among Vidrios_Valores, so it gets its own three
        // controls, in row 0 of the left grid before the loop adds anything below.
        QGridLayout* g = rejillas[0];
        QWidget* p = g->parentWidget();
        const TVidrios_ValorDef& fam = Vidrios_Familia();
        EdFamilia_Change = casilla(p, QStringLiteral("EdFamilia_Change"), QStringLiteral("Familia"), pistaCambio);
        EdFamilia = VidriosCasillas::Crea(p, fam);
        Hint(EdFamilia, QString::fromUtf8(pistaValor));
        PanFamilia = VidriosCasillas::CreaPanel(p, QStringLiteral("PanFamilia"));
        g->addWidget(EdFamilia_Change, 0, columnaCambio);
        g->addWidget(EdFamilia, 0, columnaValor);
        g->addWidget(PanFamilia, 0, columnaPanel);
    }
    for (const TVidrios_ValorDef& def : Vidrios_Valores()) {
        const auto v = size_t(def.Valor);
        // The split follows the order of the enum: values up to and including vva_Coste_M2 go
        // left, later ones right. Moving an entry in the enum can therefore move it across the
        // page.
        QGridLayout* g = rejillas[def.Valor <= vva_Coste_M2 ? 0 : 1];
        QWidget* p = g->parentWidget();
        // Read before anything is added for this value, so all of its controls share one new row
        // under those already there.
        const int fila = g->rowCount();
        const QString nombre = QLatin1String(def.Nombre);
        Cambios[v] = casilla(p, QStringLiteral("Ed") + nombre + QStringLiteral("_Change"),
                             QString::fromUtf8(FFamilias ? def.EtiquetaCambioFam : def.EtiquetaCalc), pistaCambio);
        g->addWidget(Cambios[v], fila, columnaCambio);
        if (FFamilias) {
            Herencias[v] = casilla(p, QStringLiteral("Ed") + nombre + QStringLiteral("_Has"),
                                   QString::fromUtf8(def.EtiquetaCalc), "Indica si sus vidrios heredan este valor");
            g->addWidget(Herencias[v], fila, columnaHerencia);
        }
        Valores[v] = VidriosCasillas::Crea(p, def);
        Hint(Valores[v], QString::fromUtf8(pistaValor));
        g->addWidget(Valores[v], fila, columnaValor);
        // The last column holds one thing at most: the name that belongs to a code, or the choice
        // of mode for a value that has one. Its other array entry stays null.
        if (def.Tipo == vti_Codigo) {
            Paneles[v] = VidriosCasillas::CreaPanel(p, QStringLiteral("Pan") + nombre);
            g->addWidget(Paneles[v], fila, columnaPanel);
        } else if (def.ConModo) {
            Modos[v] = new TMyComboBox(p);
            Modos[v]->setObjectName(QStringLiteral("Ed") + nombre + QStringLiteral("_Como"));
            Modos[v]->addItems(Vidrios_Modos());
            Hint(Modos[v], QString::fromUtf8(kHintModo));
            g->addWidget(Modos[v], fila, columnaPanel);
        }
    }
    for (QGridLayout* g : rejillas) {
        // The last column keeps its minimum width and takes the spare room even while its panels
        // and modes are hidden, so the layout shifts less as boxes are ticked.
        g->setColumnStretch(columnaPanel, 1);
        g->setColumnMinimumWidth(columnaPanel, 200);
    }

    auto* incrementos = new QWidget(Paginas);
    incrementos->setObjectName(QStringLiteral("PaginaIncrementos"));
    auto* vInc = new QVBoxLayout(incrementos);
    // The callback goes through the virtual AbreTramo when a step is edited, so each final form
    // opens the step dialog for its own kind of set.
    Tramos = new TVidrios_Tramos(
        Parametros, [this](General::TRecordEditMode Modo, int QueGrid, int& Item) { return AbreTramo(Modo, QueGrid, Item); },
        false, incrementos);
    // FExitSaveDefaults is handed over by address, not by value, so what it holds later can be
    // seen through the pointer.
    Tramos->SetRoles({Button_Exit, Button_Ok, &FExitSaveDefaults});
    for (const TVidrios_TablaDef& def : Vidrios_Tablas()) {
        const auto t = size_t(def.Tabla);
        const QString nombre = QLatin1String(def.Nombre);
        auto* cabeza = new QWidget(Tramos->Panel(def.Tabla));
        auto* fila = new QVBoxLayout(cabeza);
        fila->setContentsMargins(0, 0, 0, 0);
        CambiosTramos[t] = casilla(cabeza, QStringLiteral("Ed") + nombre + QStringLiteral("_Change"),
                                   QString::fromUtf8(FFamilias ? def.EtiquetaCambioFam : def.Etiqueta),
                                   FFamilias ? "Indica si estos tramos de las familias van a ser modificados"
                                             : "Indica si estos tramos concretos de los vidrios van a ser modificados");
        fila->addWidget(CambiosTramos[t]);
        if (FFamilias) {
            HerenciasTramos[t] = casilla(cabeza, QStringLiteral("Ed") + nombre + QStringLiteral("_Has"),
                                         QString::fromUtf8(def.EtiquetaHasFam),
                                         "Indica si sus vidrios heredan estos tramos");
            fila->addWidget(HerenciasTramos[t]);
        }
        Tramos->AnadeCabecera(def.Tabla, cabeza);
    }
    vInc->addWidget(Tramos, 1);
    Paginas->addTab(incrementos, QStringLiteral("Incrementos por superar medida"));

    General::MyStyle_LoadPanel(PanelFiltros);
    General::MyStyle_LoadButtons_ExitOk(Button_Exit, Button_Ok, true);
    Hint(Button_Ok, QStringLiteral("Pulse para realizar la operación (<Intro>)"));
    Hint(Button_Exit, QStringLiteral("Pulse para salir sin hacer nada (<Escape>)"));

    // Boxes checked as they are left; check boxes and modes as they change.
    std::vector<QWidget*> cajas = {EdFiltroVidrios, EdFiltroFamilias, EdFamilia};
    cajas.insert(cajas.end(), Valores.begin(), Valores.end());
    // The glass filter and the family box are null in the families form and are skipped here.
    for (QWidget* w : cajas)
        if (w)
            General::Control_SetExitCheck(w, [this, w] { Edit_OnExit(w); });
    std::vector<TMyCheckBox*> casillas = {EdFamilia_Change};
    for (const auto* lista : {&Cambios, &Herencias})
        casillas.insert(casillas.end(), lista->begin(), lista->end());
    for (const auto* lista : {&CambiosTramos, &HerenciasTramos})
        casillas.insert(casillas.end(), lista->begin(), lista->end());
    for (TMyCheckBox* k : casillas)
        if (k)
            k->SetOnClick([this, k] { Guard::run([&] { Edit_OnExit(k); }); });
    // The activated signal comes only from a choice by the user. MuestraValor can set the index
    // from code without coming back into Edit_OnExit.
    for (TMyComboBox* c : Modos)
        if (c)
            connect(c, &QComboBox::activated, this, [this, c] { Guard::run([&] { Edit_OnExit(c); }); });
}

// Lists the controls in the order in which closing with OK checks them: filters, then each value
// with its change box, inherit box, figure and mode, then the step tables. The filters must stay
// in front, as the glasses form inserts its family controls by position.
std::vector<QWidget*> TVidrios_Calc_Form::Orden() const
{
    std::vector<QWidget*> orden;
    if (EdFiltroVidrios)
        orden.push_back(EdFiltroVidrios);
    orden.push_back(EdFiltroFamilias);
    for (const TVidrios_ValorDef& def : Vidrios_Valores()) {
        const auto v = size_t(def.Valor);
        for (QWidget* w : std::initializer_list<QWidget*>{Cambios[v], Herencias[v], Valores[v], Modos[v]})
            if (w)
                orden.push_back(w);
    }
    for (size_t t = 0; t < CambiosTramos.size(); ++t) {
        orden.push_back(CambiosTramos[t]);
        if (HerenciasTramos[t])
            orden.push_back(HerenciasTramos[t]);
    }
    return orden;
}

// Copies one value from the change set to its controls and writes nothing back. The range depends
// on the mode held in the set, so a new mode must be stored before this is called or the figure is
// shown by the old one.
void TVidrios_Calc_Form::MuestraValor(TVidrios_Valor v)
{
    const TVidrios_ValorDef& def = Vidrios_Valor(v);
    const auto i = size_t(v);
    const QVariant dato = LeeValor(v);
    VidriosCasillas::Muestra(Valores[i], def, dato, Vidrios_Rango(def, LeeModo(v)));
    if (Paneles[i])
        Paneles[i]->setText(VidriosCasillas::Nombre(def, dato.toString()));
    if (Modos[i])
        Modos[i]->setCurrentIndex(LeeModo(v));
    Cambios[i]->SetChecked(LeeCambio(v));
    if (Herencias[i])
        Herencias[i]->SetChecked(LeeHerencia(v));
}

// Refills every control from the change set, so anything typed but not yet taken is lost.
// Form_OnCloseQuery calls it only after passing all controls through Edit_OnExit.
void TVidrios_Calc_Form::MuestraTodo()
{
    if (EdFiltroVidrios)
        EdFiltroVidrios->setText(FiltroVidrios()->Texto());
    EdFiltroFamilias->setText(FiltroFamilias().Texto());
    MuestraPropio();
    for (const TVidrios_ValorDef& def : Vidrios_Valores())
        MuestraValor(def.Valor);
    for (const TVidrios_TablaDef& def : Vidrios_Tablas()) {
        CambiosTramos[size_t(def.Tabla)]->SetChecked(LeeCambioTramo(def.Tabla));
        if (HerenciasTramos[size_t(def.Tabla)])
            HerenciasTramos[size_t(def.Tabla)]->SetChecked(LeeHerenciaTramo(def.Tabla));
    }
    Tramos->Refresca({}, true, -1);
}

// Works from the ticks in the change set, so they must be stored first; only the family a glass
// belongs to is read from its box. For a family value with change ticked and inherit not, the
// inherit box shows while the figure, name and mode are hidden. With change not ticked, the
// inherit box goes too. Glasses have no inherit box, so there the change tick alone decides.
void TVidrios_Calc_Form::ActualizaVisibles()
{
    if (EdFamilia_Change) {
        EdFamilia->setVisible(EdFamilia_Change->Checked());
        PanFamilia->setVisible(EdFamilia_Change->Checked());
    }
    for (const TVidrios_ValorDef& def : Vidrios_Valores()) {
        const auto v = size_t(def.Valor);
        const bool cambia = LeeCambio(def.Valor);
        // A family's value shows while its glasses are to inherit it.
        if (Herencias[v])
            Herencias[v]->setVisible(cambia);
        const bool visible = cambia && (!Herencias[v] || LeeHerencia(def.Valor));
        for (QWidget* w : std::initializer_list<QWidget*>{Valores[v], Paneles[v], Modos[v]})
            if (w)
                w->setVisible(visible);
    }
    for (const TVidrios_TablaDef& def : Vidrios_Tablas()) {
        const auto t = size_t(def.Tabla);
        const bool cambia = LeeCambioTramo(def.Tabla);
        if (HerenciasTramos[t])
            HerenciasTramos[t]->setVisible(cambia);
        // The step grids follow the same rule as the values: shown when the table is to change
        // and, for families, also to be inherited.
        Tramos->MuestraRejilla(def.Tabla, cambia && (!HerenciasTramos[t] || LeeHerenciaTramo(def.Tabla)));
    }
}

void TVidrios_Calc_Form::Form_OnShow()
{
    // Must come first: the texts, ticks and visibility set below are all read from the copy taken
    // here.
    TomaGuardados();
    setWindowTitle(FFamilias ? QStringLiteral("Modificación de datos de familias de vidrios")
                             : QStringLiteral("Modificación de datos de vidrios"));
    General::MyStyle_SetButtons_ExitOk(Button_Exit, Button_Ok, FExitSaveDefaults, true, true);
    MuestraTodo();
    ActualizaVisibles();
    Paginas->setCurrentIndex(0);
    // Sized only after ActualizaVisibles, so that the form fits the controls that are really
    // shown.
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    General::Control_SetFocus(EdFiltroVidrios ? EdFiltroVidrios : EdFiltroFamilias);
}

// The single way in for every control, whether left, clicked, chosen or walked through on closing.
// It finds which control called, stores its content in the change set, and refreshes visibility at
// the end. Controls that are not writable are ignored.
void TVidrios_Calc_Form::Edit_OnExit(QWidget* Sender)
{
    if (!Sender || !General::Control_GetWritable(Sender))
        return;
    // The position in each array is the enum value of the entry, so the index found is cast
    // straight to TVidrios_Valor or TDatos_Vidrio_Tramo. The result is -1 when the sender is not
    // in that array, and the next one is tried.
    const auto indice = [Sender](const auto& lista) -> int {
        for (size_t i = 0; i < lista.size(); ++i)
            if (lista[i] == Sender)
                return int(i);
        return -1;
    };
    if (Sender == EdFiltroVidrios || Sender == EdFiltroFamilias) {
        auto* e = static_cast<QLineEdit*>(Sender);
        const bool vidrios = Sender == EdFiltroVidrios;
        const QString texto = General::Str_Trim(e->text());
        // Codes are looked up in the AUX tables, not in the tables that abreCalc checks. Without
        // Data the pointer is null, and existeEn then knows no code at all.
        db::TApolloTable* gemela = Data ? (vidrios ? &Data->VidriosAUX : &Data->VidriosFamAUX) : nullptr;
        const QString motivo = Vidrios_FiltroRechazo(
            texto, vidrios ? QStringLiteral("ningún vidrio") : QStringLiteral("ninguna familia"), existeEn(gemela));
        // An empty reason means the filter text is accepted. The check stands before SetTexto so
        // that a refused text does not get into the change set.
        General::Control_RefuseIf(e, !motivo.isEmpty(),
                                  QStringLiteral("«%1»: %2").arg(General::Control_Label(e), motivo));
        TFiltros_String& f = vidrios ? *FiltroVidrios() : FiltroFamilias();
        f.SetTexto(texto);
        // Shown back as the filter holds it, which need not be letter for letter what was typed.
        e->setText(f.Texto());
    } else if (SaleDePropio(Sender)) {
    } else if (const int v = indice(Cambios); v >= 0) {
        EscribeCambio(TVidrios_Valor(v), Cambios[size_t(v)]->Checked());
    } else if (const int h = indice(Herencias); h >= 0) {
        EscribeHerencia(TVidrios_Valor(h), Herencias[size_t(h)]->Checked());
    } else if (const int c = indice(Valores); c >= 0) {
        const auto v = TVidrios_Valor(c);
        const TVidrios_ValorDef& def = Vidrios_Valor(v);
        if (def.Tipo == vti_Codigo)
            EscribeValor(v, VidriosCasillas::LeeCodigo(Valores[size_t(c)], def));
        else
            EscribeValor(v, VidriosCasillas::LeeNumero(Valores[size_t(c)], def, Vidrios_Rango(def, LeeModo(v)), def.EtiquetaCalc));
        // Read back from the set, so the box shows the figure as stored and a code gets its name
        // in the panel beside it.
        MuestraValor(v);
    } else if (const int m = indice(Modos); m >= 0) {
        General::ControlAbortSiNo_ItemIndex(Modos[size_t(m)]);
        const auto v = TVidrios_Valor(m);
        const TVidrios_ValorDef& def = Vidrios_Valor(v);
        QLineEdit* caja = Valores[size_t(m)];
        // A figure typed and not taken (refused as its box was left) is read
        // as the new mode takes it, or refused again where it stands: the
        // value held before never replaces it.
        double mostrado = 0;
        const bool tecleado = caja && !General::ControlValorMostrado(caja, mostrado);
        // Stored before the figure is dealt with, because every LeeModo below has to give the new
        // mode: its range and decimals are the ones that apply from here on.
        EscribeModo(v, Modos[size_t(m)]->currentIndex());
        if (tecleado) {
            EscribeValor(v, VidriosCasillas::LeeNumero(caja, def, Vidrios_Rango(def, LeeModo(v)), def.EtiquetaCalc));
        } else {
            // The value is taken at the decimals the new mode shows it with.
            const QVariant dato = LeeValor(v);
            // If the new mode shows two decimals, a held 12.348 is stored as 12.35, so the set
            // does not keep digits that the box hides. Values that are not doubles are left alone.
            if (dato.typeId() == QMetaType::Double)
                EscribeValor(v, General::Float_Round(dato.toDouble(), Vidrios_Rango(def, LeeModo(v)).Decimales));
        }
        MuestraValor(v);
    } else if (const int t = indice(CambiosTramos); t >= 0) {
        EscribeCambioTramo(TDatos_Vidrio_Tramo(t), CambiosTramos[size_t(t)]->Checked());
    } else if (const int ht = indice(HerenciasTramos); ht >= 0) {
        EscribeHerenciaTramo(TDatos_Vidrio_Tramo(ht), HerenciasTramos[size_t(ht)]->Checked());
    }
    ActualizaVisibles();
}

// Leaving without OK needs no checks and changes nothing. With OK, each step below can stop the
// close by aborting, and the result of Guard::run decides whether the form may go.
bool TVidrios_Calc_Form::Form_OnCloseQuery(int ModalResult)
{
    if (ModalResult != mrOk)
        return true;
    return Guard::run([&] {
        // All controls are checked once more, since a figure refused earlier may still stand in
        // its box and must not be passed over by pressing OK.
        for (QWidget* w : Orden())
            Edit_OnExit(w);
        if (!AlgoCambia()) {
            // The message needs a box to point at: the change box of the supplier for families,
            // that of the family for glasses.
            General::Control_Refuse(FFamilias ? static_cast<QWidget*>(Cambios[vva_Proveedor]) : EdFamilia_Change,
                                    QStringLiteral("No ha marcado ningún valor que cambiar"));
            General::AbortSilent();
        }
        // The question is asked only when no filter narrows the run. For glasses, one code in
        // either filter is enough to skip it; in the families form there is no glass filter, and a
        // null one counts as empty.
        const bool todos = FiltroFamilias().Vacio() && (!FiltroVidrios() || FiltroVidrios()->Vacio());
        if (todos &&
            !General::Msg_Confirm(FFamilias ? QStringLiteral("¿ Está seguro de modificar todas las familias, no ha "
                                                             "indicado un rango concreto ?")
                                            : QStringLiteral("¿ Está seguro de modificar todos los vidrios, no ha "
                                                             "indicado un rango concreto ?"))) {
            General::Control_Abort(EdFiltroVidrios ? EdFiltroVidrios : EdFiltroFamilias);
            General::AbortSilent();
        }
        // What is not to change is left empty.
        Limpia();
        // Shown again because Limpia has just altered the set, so the last question is answered
        // with the real content in view. Answering no returns to the form with those values
        // already cleared.
        MuestraTodo();
        ActualizaVisibles();
        if (!General::Msg_Confirm(QStringLiteral("¿ Recalcular ?")))
            General::AbortSilent();
    });
}

// Only an OK replaces the kept set. After any other exit the next opening finds the set of the
// last confirmed run.
void TVidrios_Calc_Form::Form_OnHide()
{
    if (ModalResult() == mrOk)
        DevuelveGuardados();
}

// --- What both do on their own sets -----------------------------------------------

namespace {

// The set of a kind kept for the run, and whether it is yet to be used.
template <class TCambios>
TCambios& guardado();
template <>
TDatos_VidrioVid_Changes& guardado() { return guardados().Vidrios; }
template <>
TDatos_VidrioFam_Changes& guardado() { return guardados().Familias; }
// Declared without a body, so only the two kinds of set specialised below can be used; another
// type would not link. It returns a reference because TomaGuardados also resets the flag through
// it.
template <class TCambios>
bool& primero();
template <>
bool& primero<TDatos_VidrioVid_Changes>() { return guardados().PrimeroVidrios; }
template <>
bool& primero<TDatos_VidrioFam_Changes>() { return guardados().PrimeroFamilias; }

// These two overloads choose the step dialog by the type of the set, which lets one template body
// of AbreTramo serve both forms.
bool abreTramo(General::TRecordEditMode Modo, TDatos_VidrioVid_Changes* Datos, int QueGrid, int& Item)
{
    return Fichero_Vidrios_Calc_EditTramo::Abrir(Modo, Datos, QueGrid, Item);
}
bool abreTramo(General::TRecordEditMode Modo, TDatos_VidrioFam_Changes* Datos, int QueGrid, int& Item)
{
    return Fichero_VidriosFam_Calc_EditTramo::Abrir(Modo, Datos, QueGrid, Item);
}

} // namespace

// FParametros is created after the base part of the form, so the base constructor could not build
// the controls on it. That is left to the final classes.
template <class T>
TVidrios_CalcDe<T>::TVidrios_CalcDe(bool Familias, QWidget* parent)
    : TVidrios_Calc_Form(Familias, parent), FParametros(std::make_unique<T>())
{
}
template <class T>
TVidrios_CalcDe<T>::~TVidrios_CalcDe() = default;
// This accessor and those after it pass the base form's calls on to the matching function for T. A
// value is named by its enum entry, so the base needs no knowledge of the fields of either set.
template <class T>
QVariant TVidrios_CalcDe<T>::LeeValor(TVidrios_Valor v) const { return Vidrios_LeeValor(*FParametros, v); }
template <class T>
void TVidrios_CalcDe<T>::EscribeValor(TVidrios_Valor v, const QVariant& x) { Vidrios_EscribeValor(*FParametros, v, x); }
template <class T>
bool TVidrios_CalcDe<T>::LeeCambio(TVidrios_Valor v) const { return Vidrios_LeeChange(*FParametros, v); }
template <class T>
void TVidrios_CalcDe<T>::EscribeCambio(TVidrios_Valor v, bool x) { Vidrios_EscribeChange(*FParametros, v, x); }
template <class T>
int TVidrios_CalcDe<T>::LeeModo(TVidrios_Valor v) const { return Vidrios_LeeComo(*FParametros, v); }
template <class T>
void TVidrios_CalcDe<T>::EscribeModo(TVidrios_Valor v, int x) { Vidrios_EscribeComo(*FParametros, v, x); }
template <class T>
bool TVidrios_CalcDe<T>::LeeCambioTramo(TDatos_Vidrio_Tramo t) const { return FParametros->Tramos_Change(t); }
template <class T>
void TVidrios_CalcDe<T>::EscribeCambioTramo(TDatos_Vidrio_Tramo t, bool x) { FParametros->SetTramos_Change(t, x); }
template <class T>
TFiltros_String& TVidrios_CalcDe<T>::FiltroFamilias() { return FParametros->FiltroFamilias(); }
template <class T>
void TVidrios_CalcDe<T>::Limpia() { FParametros->AutoCheck(); }

// Only ticks count, not figures: a value marked for change with a zero in its box is still a
// change. The step tables are looked at as well as the values.
template <class T>
bool TVidrios_CalcDe<T>::AlgoCambia() const
{
    for (const TVidrios_ValorDef& def : Vidrios_Valores())
        if (LeeCambio(def.Valor))
            return true;
    for (const TVidrios_TablaDef& def : Vidrios_Tablas())
        if (LeeCambioTramo(def.Tabla))
            return true;
    return false;
}

// The form works on its own copy, so edits stay out of the kept set until they are confirmed. On a
// first opening the kept set is cleared before it is copied, and the flag is lowered so that later
// openings find the last values.
template <class T>
void TVidrios_CalcDe<T>::TomaGuardados()
{
    if (primero<T>()) {
        primero<T>() = false;
        guardado<T>().Clear();
    }
    FParametros->CopiaDe(&guardado<T>());
}

template <class T>
void TVidrios_CalcDe<T>::DevuelveGuardados() { guardado<T>().CopiaDe(FParametros.get()); }

// Steps are edited straight in the form's own set, without passing through Edit_OnExit. They too
// are lost if the form is left without OK.
template <class T>
bool TVidrios_CalcDe<T>::AbreTramo(General::TRecordEditMode Modo, int QueGrid, int& Item)
{
    return abreTramo(Modo, FParametros.get(), QueGrid, Item);
}

// The member functions are defined in this source file and not in a header, so both versions are
// instantiated here for any other code that uses them. A third kind of set would need its own
// line.
template class TVidrios_CalcDe<TDatos_VidrioVid_Changes>;
template class TVidrios_CalcDe<TDatos_VidrioFam_Changes>;

// --- Glasses --------------------------------------------------------------------

TFichero_Vidrios_Calc_Form::TFichero_Vidrios_Calc_Form(QWidget* parent) : TVidrios_CalcDe(false, parent)
{
    setObjectName(QStringLiteral("Fichero_Vidrios_Calc_Form"));
    Construye(FParametros.get());
}

TFichero_Vidrios_Calc_Form::~TFichero_Vidrios_Calc_Form() = default;

TFiltros_String* TFichero_Vidrios_Calc_Form::FiltroVidrios() { return &FParametros->FiltroVidrios(); }

// Called before the search through the arrays, because the family and its change box are in none
// of them. Returning false lets that search go on.
bool TFichero_Vidrios_Calc_Form::SaleDePropio(QWidget* Sender)
{
    if (Sender == EdFamilia_Change) {
        FParametros->SetFamilia_Change(EdFamilia_Change->Checked());
        return true;
    }
    if (Sender == EdFamilia) {
        FParametros->SetFamilia(VidriosCasillas::LeeCodigo(EdFamilia, Vidrios_Familia()));
        // Brings the name in the panel into line with the code just stored.
        MuestraPropio();
        return true;
    }
    return false;
}

void TFichero_Vidrios_Calc_Form::MuestraPropio()
{
    EdFamilia_Change->SetChecked(FParametros->Familia_Change());
    EdFamilia->setText(FParametros->Familia());
    PanFamilia->setText(VidriosCasillas::Nombre(Vidrios_Familia(), FParametros->Familia()));
}

std::vector<QWidget*> TFichero_Vidrios_Calc_Form::Orden() const
{
    std::vector<QWidget*> orden = TVidrios_Calc_Form::Orden();
    // Position 2 is right after the glass and family filters, both of which exist in this form.
    // Another control put before them in the base list would make this number wrong.
    orden.insert(orden.begin() + 2, {EdFamilia_Change, EdFamilia});
    return orden;
}

bool TFichero_Vidrios_Calc_Form::AlgoCambia() const
{
    // The family is not one of the shared values, so without this test a run that only moves
    // glasses to another family would be turned down as having nothing to change.
    return FParametros->Familia_Change() || TVidrios_CalcDe::AlgoCambia();
}

// --- Families -------------------------------------------------------------------

TFichero_VidriosFam_Calc_Form::TFichero_VidriosFam_Calc_Form(QWidget* parent) : TVidrios_CalcDe(true, parent)
{
    setObjectName(QStringLiteral("Fichero_VidriosFam_Calc_Form"));
    Construye(FParametros.get());
}

TFichero_VidriosFam_Calc_Form::~TFichero_VidriosFam_Calc_Form() = default;

// Only families have inherit flags of their own. These four functions join the inherit boxes to
// the set, for the values and for the step tables.
bool TFichero_VidriosFam_Calc_Form::LeeHerencia(TVidrios_Valor v) const { return Vidrios_LeeHas(*FParametros, v); }
void TFichero_VidriosFam_Calc_Form::EscribeHerencia(TVidrios_Valor v, bool x)
{
    Vidrios_EscribeHas(*FParametros, v, x);
}
bool TFichero_VidriosFam_Calc_Form::LeeHerenciaTramo(TDatos_Vidrio_Tramo t) const { return FParametros->Tramos_Has(t); }
void TFichero_VidriosFam_Calc_Form::EscribeHerenciaTramo(TDatos_Vidrio_Tramo t, bool x)
{
    FParametros->SetTramos_Has(t, x);
}

// --- Entries ---------------------------------------------------------------------

namespace {

// Shared by both entries; TForma decides the form and, through it, the set. It returns false with
// no form opened when the table is missing or closed, and also when the user leaves without OK.
template <class TForma>
bool abreCalc(db::TApolloTable* Tabla)
{
    if (!Tabla || !Tabla->Active())
        return false;
    return Dlg_Run([&] {
        // Both rights are checked before the form is created, so a user without them is stopped
        // before filling anything in.
        Global::CompruebaPermiso(kPermisoVidrios_Modificar, false);
        Global::CompruebaPermiso(kPermisoVidrios_ModificarAjeno, false);
        auto form = Form_Create<TForma>(Dlg_Owner());
        if (form->ShowModal() != mrOk)
            return false;
        // The form is closed but not yet destroyed here, so its change set can still be used to do
        // the work.
        const TDatos_Vidrios_Cambios_Resultado r = form->FParametros->DoIt();
        // A value is named by the label of its box in the form that changed it.
        const auto etiqueta = [&r](const QString& Nombre) {
            for (const TVidrios_ValorDef& def : Vidrios_Valores())
                if (Nombre == QLatin1String(def.Nombre))
                    return QString::fromUtf8(r.Familias ? def.EtiquetaCambioFam : def.EtiquetaCalc);
            // A name that matches no value is shown as it came, so the message never loses an
            // entry for want of a label.
            return Nombre;
        };
        // Anything out of range turns the report into an error message. The function returns true
        // either way, as DoIt has already run and the caller may have new data to show.
        if (!r.FueraDeRango.isEmpty())
            General::Msg_Error(r.Texto(etiqueta));
        else
            General::Msg_Info(r.Texto(etiqueta));
        return true;
    });
}

} // namespace

namespace Fichero_Vidrios_Calc {
bool Abrir()
{
    // Without Data a null table is passed, which abreCalc answers with false.
    return abreCalc<TFichero_Vidrios_Calc_Form>(Data ? &Data->Vidrios : nullptr);
}
void Olvida()
{
    // Nothing is cleared yet: the glass set is emptied at its next opening. An open form is not
    // touched, as it works on a copy.
    guardados().PrimeroVidrios = true;
}
} // namespace Fichero_Vidrios_Calc

namespace Fichero_VidriosFam_Calc {
bool Abrir()
{
    return abreCalc<TFichero_VidriosFam_Calc_Form>(Data ? &Data->VidriosFam : nullptr);
}
void Olvida()
{
    // Affects the families' set alone; the one kept for glasses stays as it is.
    guardados().PrimeroFamilias = true;
}
} // namespace Fichero_VidriosFam_Calc

} // namespace talvex
