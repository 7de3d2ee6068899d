#include "masters_common/Fichero_Edit.h"

#include "controls/DlgBase.h"
#include "controls/General_Controls.h"
#include "controls/General_Focus.h"
#include "controls/General_FormScale.h"
#include "controls/General_Style.h"
#include "controls/DbRichEditExt.h"
#include "controls/MyButton.h"
#include "controls/MyCheckBox.h"
#include "controls/MyDbComboBox.h"
#include "controls/MyDbEdit.h"
#include "controls/MyPanel.h"
#include "foundation/GeneralApollo.h"
#include "foundation/GeneralTable_Fields.h"
#include "foundation/GeneralTable_Saved.h"
#include "foundation/General_Abort.h"
#include "foundation/General_Text.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Formas.h"
#include "masters_common/Maestro_Operaciones.h"
#include "masters_common/Maestro_Reglas.h"
#include "platform/base/Guard.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Ajustes.h"
#include "store/Global_Permisos.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace talvex {

namespace {

using MaestroFormas::kCod;
using MaestroFormas::kCodigo;
constexpr int kPermisoCostes = 7;

QString utf8(const char* t)
{
    return QString::fromUtf8(t);
}


// FValidar off while a handler writes fields; back on however it ends.
class TSinValidar {
public:
    explicit TSinValidar(bool& v) : FV(v), FAntes(v) { FV = false; }
    ~TSinValidar() { FV = FAntes; }
    TSinValidar(const TSinValidar&) = delete;
    TSinValidar& operator=(const TSinValidar&) = delete;

private:
    bool& FV;
    bool FAntes;
};

bool escribible(QWidget* control)
{
    return control && General::Control_GetWritable(control);
}

} // namespace

TFichero_Edit_Form::TFichero_Edit_Form(const TMaestro& Maestro, QWidget* parent) : TForm(parent), FMaestro(Maestro)
{
    setObjectName(QStringLiteral("Fichero_") + Maestro.Nombre + QStringLiteral("_Edit_Form"));
    setWindowTitle(Maestro.CaptionFicha);
    Construye();
}

TFichero_Edit_Form::~TFichero_Edit_Form() = default;

void TFichero_Edit_Form::Construye()
{
    db::TDataSource* ds = FMaestro.DataSource();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);

    PanelBotones = new TMyPanel(this);
    PanelBotones->setObjectName(QStringLiteral("PanelBotones"));
    auto* barra = new QHBoxLayout(PanelBotones);
    barra->setContentsMargins(8, 6, 8, 6);
    barra->addStretch(1);
    Button_Save = new TMyButton(PanelBotones);
    Button_Save->setObjectName(QStringLiteral("Button_Save"));
    Button_Exit = new TMyButton(PanelBotones);
    Button_Exit->setObjectName(QStringLiteral("Button_Exit"));
    barra->addWidget(Button_Save);
    barra->addWidget(Button_Exit);
    layout->addWidget(PanelBotones);

    const auto edit = [&](QWidget* parent, const QString& nombre, const QString& campo, bool mayusculas) {
        auto* e = new TMyDbEdit(parent);
        e->setObjectName(nombre);
        e->SetDataSource(ds);
        e->SetDataField(campo);
        e->SetUpperCase(mayusculas);
        FControles.insert(campo, e);
        return e;
    };

    auto* datos = new QWidget(this);
    datos->setObjectName(QStringLiteral("PanelDatos"));
    auto* cab = new QGridLayout(datos);
    cab->setContentsMargins(12, 10, 12, 6);
    EdCodigo = edit(datos, QStringLiteral("EdCodigo"), kCodigo, true);
    EdNombre = edit(datos, QStringLiteral("EdNombre"), FMaestro.CampoNombre, false);
    MaestroFormas::Hint(EdNombre, utf8(FMaestro.HintNombre));
    EdCodigo->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * std::min(FMaestro.Ancho, 13) / 2 + 24);
    EdNombre->setMinimumWidth(320);
    cab->addWidget(MaestroFormas::Etiqueta(datos, QStringLiteral("LabCodigo"), utf8(FMaestro.EtiquetaCodigo)), 0, 0);
    cab->addWidget(EdCodigo, 0, 1);
    cab->addWidget(EdNombre, 0, 2, 1, 2);
    cab->setColumnStretch(3, 1);
    layout->addWidget(datos);

    // The pages and groups, made when a control first needs them.
    QHash<QString, QGridLayout*>& grupos = FGrupos;
    QGridLayout*& general = FGeneral;
    FCabecera = cab;
    QGroupBox* ultimaCaja = nullptr;
    QWidget* notas = nullptr;
    const auto pagina = [&](TMaestro_Pagina p) -> QGridLayout* {
        if (p == mpg_Cabecera)
            return cab;
        if (!Paginas) {
            Paginas = new QTabWidget(this);
            Paginas->setObjectName(QStringLiteral("Paginas"));
            layout->addWidget(Paginas, 1);
        }
        if (p == mpg_General) {
            if (!general) {
                auto* w = new QWidget(Paginas);
                w->setObjectName(QStringLiteral("PaginaGeneral"));
                general = new QGridLayout(w);
                general->setColumnStretch(3, 1);
                Paginas->insertTab(0, w, QStringLiteral("General"));
            }
            return general;
        }
        if (!notas) {
            notas = new QWidget(Paginas);
            notas->setObjectName(QStringLiteral("PaginaNotas"));
            new QVBoxLayout(notas);
            Paginas->addTab(notas, QStringLiteral("Notas"));
        }
        return nullptr;
    };
    const auto destino = [&](const TMaestro_Control& c) -> QGridLayout* {
        QGridLayout* g = pagina(c.Pagina);
        if (!*c.Grupo || !g)
            return g;
        const QString titulo = utf8(c.Grupo);
        if (!grupos.contains(titulo)) {
            auto* caja = new QGroupBox(titulo, g->parentWidget());
            caja->setObjectName(QStringLiteral("Panel") + QString::number(grupos.size() + 1));
            grupos.insert(titulo, new QGridLayout(caja));
            QGroupBox* anterior = nullptr;
            int fila = 0, col = 0, rs = 0, cs = 0;
            if (c.Columna > 0 && ultimaCaja && ultimaCaja->parentWidget() == caja->parentWidget()) {
                anterior = ultimaCaja;
                g->getItemPosition(g->indexOf(anterior), &fila, &col, &rs, &cs);
            }
            if (anterior && cs == 4) {
                // Two groups side by side, sharing the width.
                g->removeWidget(anterior);
                g->addWidget(anterior, fila, 0, 1, 2);
                g->addWidget(caja, fila, 2, 1, 2);
                g->setColumnStretch(1, 1);
            } else {
                g->addWidget(caja, g->rowCount(), 0, 1, 4);
            }
            ultimaCaja = caja;
        }
        return grupos.value(titulo);
    };

    for (const TMaestro_Control& c : FMaestro.Controles) {
        const QString nombre = QLatin1String(c.Nombre);
        const QString campo = QLatin1String(c.Campo);
        const bool coste = c.Opciones & mco_Coste;
        if (c.Tipo == mct_Combo || (c.Opciones & mco_SinColocar)) {
            QWidget* w = nullptr;
            if (c.Tipo == mct_Combo) {
                auto* k = new TMyDbComboBox(this);
                k->SetDataSource(ds);
                k->SetDataField(campo);
                k->setObjectName(nombre);
                FControles.insert(campo, k);
                w = k;
            } else {
                w = edit(this, nombre, campo, c.Opciones & mco_Mayusculas);
            }
            MaestroFormas::Hint(w, utf8(c.Hint));
            if (!(c.Opciones & mco_SinColocar)) {
                QGridLayout* g = destino(c);
                const int fila = g->rowCount();
                QLabel* l = MaestroFormas::Etiqueta(g->parentWidget(), QStringLiteral("Lab") + nombre.mid(2), utf8(c.Etiqueta));
                l->setBuddy(w);
                w->setParent(g->parentWidget());
                g->addWidget(l, fila, 0);
                g->addWidget(w, fila, 1);
            }
            continue;
        }
        if (c.Tipo == mct_Memo || c.Tipo == mct_RichText) {
            QWidget* m = nullptr;
            if (c.Tipo == mct_Memo) {
                auto* memo = new TDBMemo(this);
                memo->SetDataSource(ds);
                memo->SetDataField(campo);
                m = memo;
            } else {
                auto* rico = new TDbRichEditExt(this);
                rico->SetDataSource(ds);
                rico->SetDataField(campo);
                MaestroFormas::Hint(rico->Editor(), utf8(c.Hint));
                m = rico;
            }
            m->setObjectName(nombre);
            FControles.insert(campo, m);
            if (QGridLayout* g = destino(c))
                g->addWidget(m, g->rowCount(), 0, 1, 4);
            else
                notas->layout()->addWidget(m);
            MaestroFormas::Hint(m, utf8(c.Hint));
            continue;
        }
        QGridLayout* g = destino(c);
        const int fila = g->rowCount();
        if (c.Tipo == mct_Check) {
            auto* k = new TMyDBCheckBox(g->parentWidget());
            k->setObjectName(nombre);
            k->SetCaption(utf8(c.Etiqueta));
            k->SetDataSource(ds);
            k->SetDataField(campo);
            FControles.insert(campo, k);
            MaestroFormas::Hint(k, utf8(c.Hint));
            g->addWidget(k, fila, 0, 1, 4);
            continue;
        }
        TMyDbEdit* e = edit(g->parentWidget(), nombre, campo, c.Opciones & mco_Mayusculas);
        e->SetLowerCase(c.Opciones & mco_Minusculas);
        MaestroFormas::Hint(e, utf8(c.Hint));
        QLabel* l = MaestroFormas::Etiqueta(g->parentWidget(), QStringLiteral("Lab") + nombre.mid(2), utf8(c.Etiqueta));
        l->setBuddy(e);
        g->addWidget(l, fila, 0);
        if (c.Opciones & mco_Ancho) {
            g->addWidget(e, fila, 1, 1, 3);
        } else {
            g->addWidget(e, fila, 1);
            e->setMaximumWidth(180);
        }
        if (coste)
            FCostes << l << e;
    }
    for (const TMaestro_Referencia& r : FMaestro.Referencias) {
        QWidget* e = FControles.value(QLatin1String(r.Campo));
        if (!e)
            continue;
        auto* g = qobject_cast<QGridLayout*>(e->parentWidget()->layout());
        int fila = 0, col = 0, rs = 0, cs = 0;
        g->getItemPosition(g->indexOf(e), &fila, &col, &rs, &cs);
        QLabel* p = MaestroFormas::Etiqueta(e->parentWidget(), QLatin1String(r.Panel), QStringLiteral("Nombre..."));
        MaestroFormas::Hint(p, QStringLiteral("Muestra el nombre"));
        p->setFrameShape(QFrame::StyledPanel);
        p->setMinimumWidth(260);
        g->addWidget(p, fila, 2, 1, 2);
        FPaneles.insert(QLatin1String(r.Campo), p);
    }
    // Spare height goes below the controls, not between the button bar and them.
    if (general)
        general->setRowStretch(general->rowCount(), 1);
    if (!Paginas)
        layout->addStretch(1);
    PanelBotones->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (Paginas)
        Paginas->setCurrentIndex(0);
    General::MyStyle_LoadButtons_ExitSave(Button_Exit, Button_Save, true);
    Button_Save->setVisible(FMaestro.BotonGuardar);
    MaestroFormas::Hint(Button_Exit, QStringLiteral("Pulse para salir sin guardar los cambios"));
    MaestroFormas::Hint(Button_Save, QStringLiteral("Pulse para salir guardando los cambios"));
}

void TFichero_Edit_Form::Form_OnCreate()
{
    FEditMode = General::rem_Show;
    FExitSaveDefaults = FCanCancel = FValidar = false;
    FSaved = std::make_unique<GeneralTable::TTablesSaved>();
    FSaved->Add(FMaestro.TablaPrincipal(), GeneralTable::tso_SetEdit);
    QList<db::TDataSet*> otras;
    for (const TMaestro_Referencia& r : FMaestro.Referencias)
        if (db::TDataSet* t = Maestro_Basico(r.Fichero).TablaPrincipal(); t && t->Active() && !otras.contains(t))
            otras << t;
    if (db::TDataSet* d = FMaestro.TablaDetalle(); d && d->Active())
        otras << d;
    for (db::TDataSet* t : otras)
        FSaved->Add(t, GeneralTable::tso_SetFull);
}

void TFichero_Edit_Form::Form_OnDestroy()
{
    // The handlers go, the looked-up tables get back their order and record.
    FSaved.reset();
}

void TFichero_Edit_Form::Form_OnShow()
{
    GeneralApollo::TApolloTable2* t = FMaestro.TablaPrincipal();
    if (FEditMode == General::rem_Add) {
        t->Append();
        GeneralTable::TablaRegistro_Inicializa(t);
        for (const auto& [campo, valor] : FMaestro.Iniciales)
            t->FieldByName(QLatin1String(campo))->SetAsVariant(valor);
        IniciaRegistro(t);
    } else if (FEditMode == General::rem_Edit) {
        GeneralTable::Tabla_EditReintentando(t, FMaestro.Caption, t->FieldByName(kCodigo)->AsString());
    }

    t->FieldByName(kCodigo)->SetOnValidate([this](db::TField* f) { Codigo_OnValidate(f); });
    t->FieldByName(FMaestro.CampoNombre)->SetOnValidate([this](db::TField* f) { Nombre_OnValidate(f); });
    for (const TMaestro_Referencia& r : FMaestro.Referencias)
        t->FieldByName(QLatin1String(r.Campo))->SetOnChange([this, &r](db::TField*) { Referencia_OnChange(r); });
    // Numbers are typed and shown for editing with "," as the decimal point.
    for (const TMaestro_Control& c : FMaestro.Controles) {
        db::TField* f = t->FieldByName(QLatin1String(c.Campo));
        if (c.Tipo != mct_Edit || (f->DataType() != db::ftFloat && f->DataType() != db::ftInteger &&
                                   f->DataType() != db::ftSmallint && f->DataType() != db::ftLargeint))
            continue;
        const db::TFieldGetTextEvent mostrar = f->OnGetText();
        f->SetOnGetText([mostrar](db::TField* f, QString& texto, bool display) {
            if (display && mostrar)
                mostrar(f, texto, display);
            else if (!display)
                texto = f->IsNull() ? QString() : Maestro_TextoNumero(f->AsFloat(), f->Decimals());
        });
        QWidget* control = FControles.value(QLatin1String(c.Campo));
        f->SetOnSetText([control](db::TField* f, const QString& texto) {
            double v = 0;
            if (!Maestro_LeeNumero(texto, v))
                General::Control_Abort(control);
            f->SetAsFloat(v);
        });
    }
    for (const TMaestro_Rango& r : FMaestro.Rangos) {
        db::TField* f = t->FieldByName(QLatin1String(r.Campo));
        QWidget* control = FControles.value(QLatin1String(r.Campo));
        const db::TFieldSetTextEvent escribe = f->OnSetText();
        // The range is checked on the typed number, before a value too wide
        // for the field reaches it.
        f->SetOnSetText([this, &r, control, escribe](db::TField* f, const QString& texto) {
            double v = 0;
            if (FValidar && escribible(control) && Maestro_LeeNumero(texto, v) && (v < r.Min || v > r.Max))
                General::Control_Abort(control);
            escribe ? escribe(f, texto) : f->SetAsString(texto);
        });
        f->SetOnValidate([this, &r](db::TField*) { Rango_OnValidate(r); });
    }
    t->SetBeforePost([this](db::TDataSet* d) { Tabla_BeforePost(d); });
    InstalaEventos(t);

    FExitSaveDefaults = FCanCancel = FValidar = true;
    setWindowTitle(Maestro_CaptionFicha(FMaestro, FEditMode));
    General::MyStyle_LoadPanel(PanelBotones);
    for (const TMaestro_Referencia& r : FMaestro.Referencias)
        MuestraNombre(r);
    ActualizaControles();
    if (Paginas)
        Paginas->setCurrentIndex(0);
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    General::Control_SetFocus(std::vector<QWidget*>{EdCodigo, EdNombre, Button_Exit});
}

void TFichero_Edit_Form::ActualizaControles()
{
    setWindowTitle(Maestro_CaptionFicha(FMaestro, FEditMode));
    const bool escribe = FEditMode != General::rem_Show;
    General::MyStyle_SetButtons_ExitSave(Button_Exit, Button_Save, FExitSaveDefaults, FCanCancel, escribe);
    Button_Save->setVisible(FMaestro.BotonGuardar);
    EdCodigo->SetReadOnly(FEditMode != General::rem_Add);
    for (auto it = FControles.cbegin(); it != FControles.cend(); ++it) {
        if (it.value() == EdCodigo)
            continue;
        if (auto* e = qobject_cast<TMyDbEdit*>(it.value()))
            e->SetReadOnly(!escribe);
        else if (auto* m = qobject_cast<TDBMemo*>(it.value()))
            m->SetReadOnly(!escribe);
        else if (auto* k = qobject_cast<TMyDBCheckBox*>(it.value()))
            k->SetDbReadOnly(!escribe);
        else if (auto* r = qobject_cast<TDbRichEditExt*>(it.value()))
            r->SetReadOnly(!escribe);
        else if (auto* k = qobject_cast<TMyDbComboBox*>(it.value()))
            k->SetReadOnly(!escribe);
    }
    const bool costes = Global::Permiso(kPermisoCostes);
    for (QWidget* w : FCostes)
        w->setVisible(costes);
}

void TFichero_Edit_Form::Codigo_OnValidate(db::TField* Sender)
{
    if (!FValidar || !escribible(EdCodigo))
        return;
    const QString codigo = Sender->AsString();
    General::Control_AbortIf(EdCodigo, General::Str_IsBlank(codigo));
    if (GeneralApollo::Apollo_Repetido(FMaestro.TablaPrincipal(), FMaestro.TablaGemela(), kCod, FMaestro.Clave(codigo)))
        General::Control_Error(EdCodigo, FMaestro.MensajeDuplicado);
}

void TFichero_Edit_Form::Nombre_OnValidate(db::TField* Sender)
{
    if (!FValidar || !escribible(EdNombre))
        return;
    General::Control_AbortIf(EdNombre, General::Str_IsBlank(Sender->AsString()));
}

void TFichero_Edit_Form::MuestraNombre(const TMaestro_Referencia& r)
{
    QLabel* p = Panel(QLatin1String(r.Campo));
    if (!p)
        return;
    QString nombre;
    const TMaestro& otro = Maestro_Basico(r.Fichero);
    const QString codigo = FMaestro.TablaPrincipal()->FieldByName(QLatin1String(r.Campo))->AsString();
    db::TApolloTable* gemela = otro.TablaGemela();
    if (!General::Str_IsBlank(codigo) && gemela && gemela->Active() &&
        GeneralApollo::Apollo_Busca(gemela, kCod, otro.Clave(codigo)))
        nombre = General::Str_TrimRight(gemela->FieldByName(otro.CampoNombre)->AsString());
    p->setText(nombre);
}

void TFichero_Edit_Form::Referencia_OnChange(const TMaestro_Referencia& r)
{
    QWidget* control = ControlDe(QLatin1String(r.Campo));
    if (!FValidar || !escribible(control))
        return;
    const TSinValidar sinValidar(FValidar);
    db::TField* f = FMaestro.TablaPrincipal()->FieldByName(QLatin1String(r.Campo));
    const TMaestro& otro = Maestro_Basico(r.Fichero);
    const QString codigo = Maestro_CodigoReferencia(f->AsString(), otro.Ancho, r.CerosIzquierda);
    if (codigo != General::Str_TrimRight(f->AsString()))
        f->SetAsString(codigo);
    db::TApolloTable* gemela = otro.TablaGemela();
    const bool blanco = codigo.isEmpty();
    const bool hallado = !blanco && gemela && gemela->Active() && GeneralApollo::Apollo_Busca(gemela, kCod, otro.Clave(codigo));
    if (!hallado && (!blanco || r.Obligatoria)) {
        const Global::TAbrirFichero& abrir = Global::AbrirFichero(r.Fichero);
        if (!abrir || !abrir(General::tem_SelectOne) || !gemela || !GeneralTable::Tabla_EnRegistroValido(gemela)) {
            MuestraNombre(r);
            General::Control_Abort(control);
            General::AbortSilent();
        }
        f->SetAsString(General::Str_TrimRight(gemela->FieldByName(kCodigo)->AsString()));
    }
    MuestraNombre(r);
}

void TFichero_Edit_Form::Rango_OnValidate(const TMaestro_Rango& r)
{
    QWidget* control = ControlDe(QLatin1String(r.Campo));
    if (!FValidar || !escribible(control))
        return;
    const double v = FMaestro.TablaPrincipal()->FieldByName(QLatin1String(r.Campo))->AsFloat();
    General::Control_AbortIf(control, v < r.Min || v > r.Max);
}

void TFichero_Edit_Form::Tabla_BeforePost(db::TDataSet* Sender)
{
    Codigo_OnValidate(Sender->FieldByName(kCodigo));
    Nombre_OnValidate(Sender->FieldByName(FMaestro.CampoNombre));
    for (const TMaestro_Referencia& r : FMaestro.Referencias)
        Referencia_OnChange(r);
    for (const TMaestro_Rango& r : FMaestro.Rangos)
        Rango_OnValidate(r);
    SellaUsuario(Sender);
}

void TFichero_Edit_Form::SellaUsuario(db::TDataSet* Tabla)
{
    const QString sello = FMaestro.CampoSello();
    if (!sello.isEmpty() && (FEditMode == General::rem_Add || MaestroFormas::SellaAlModificar()))
        Tabla->FieldByName(sello)->SetAsString(Global::UsuarioActual);
}

QGridLayout* TFichero_Edit_Form::LayoutPagina(TMaestro_Pagina Pagina) const
{
    return Pagina == mpg_Cabecera ? FCabecera : Pagina == mpg_General ? FGeneral : nullptr;
}

bool TFichero_Edit_Form::Form_OnCloseQuery(int ModalResult)
{
    if (FEditMode == General::rem_Show)
        return true;
    GeneralApollo::TApolloTable2* t = FMaestro.TablaPrincipal();
    if (ModalResult != mrOk) {
        t->Cancel();
        return true;
    }
    return Guard::run([t] {
        t->UpdateRecord();
        t->Post();
    });
}

namespace Fichero_Edit {

bool Abrir(const TMaestro& Maestro, General::TRecordEditMode Modo)
{
    if (Maestro.AbrirFicha)
        return Maestro.AbrirFicha(Modo);
    GeneralApollo::TApolloTable2* t = Maestro.TablaPrincipal();
    if (!t || !t->Active() || t->State() != db::dsBrowse || !Maestro.TieneFicha())
        return false;
    return Dlg_Run([&] {
        Global::CompruebaIniciado();
        if (Modo != General::rem_Add)
            GeneralTable::Tabla_AbortSiNoEnRegistroValido(t);
        // A master that is shown, never written, opens only to show.
        General::AbortIf(!Maestro.Escribe() && Modo != General::rem_Show);
        Maestro_CompruebaRequisitos(Maestro_RequisitosFicha(Maestro, Modo), t);
        FormPtr<TFichero_Edit_Form> form;
        if (Maestro.CreaFicha) {
            form.reset(Maestro.CreaFicha(Maestro, Dlg_Owner()));
            form->Form_OnCreate();
        } else {
            form = Form_Create<TFichero_Edit_Form>(Maestro, Dlg_Owner());
        }
        form->FEditMode = Modo;
        return form->ShowModal() == mrOk && Modo != General::rem_Show;
    });
}

bool AbrirCodigo(const TMaestro& Maestro, const QString& Codigo)
{
    GeneralApollo::TApolloTable2* t = Maestro.TablaPrincipal();
    if (General::Str_IsBlank(Codigo) || !t || !t->Active() || t->State() != db::dsBrowse)
        return false;
    if (!GeneralApollo::Apollo_Busca(t, kCod, Maestro.Clave(Codigo)))
        return false;
    return Abrir(Maestro, General::rem_Show);
}

} // namespace Fichero_Edit

} // namespace talvex
