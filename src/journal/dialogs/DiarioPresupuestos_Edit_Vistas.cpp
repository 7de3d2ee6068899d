/*
 * Shows one pack offer or one optimised bar in a read-only window. Each of the two namespaces
 * first copies the item into a plain parameter struct (Valores), then its Abrir creates the shared
 * form inside Dlg_Run, adds a row per value with Fila, places it and runs it modally. The form
 * knows nothing of offers or bars: rows appear in the order of the Fila calls, so that order is
 * the layout. The offer or bar is only read, and the struct is a snapshot taken before the window
 * opens.
 */
#include "journal/dialogs/DiarioPresupuestos_Edit_Vistas.h"

#include "catalogue/perfiles/Global_Perfiles.h"
#include "controls/dialogs/DlgBase.h"
#include "controls/inputs/MyButton.h"
#include "documents/Datos_Optimizacion.h"
#include "documents/Documento_Categorias.h"
#include "documents/Documento_Ofertas.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_NumberText.h"
#include "journal/Diario_Formas.h"
#include "journal/editor/DiarioPresupuestos_Edit_Lineas_Reglas.h"
#include "store/Global_Formulas.h"
#include "store/Global_Lookups.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace talvex {

namespace LR = DiarioPresupuestos_Edit_Lineas_Reglas;

// Widest drawing, in pixels, shown at its own size. A wider one is scaled down to this width with
// its height in proportion: 1800 x 80 becomes 900 x 40.
constexpr int kAnchoCortes = 900;

// The object name comes from the caller because both views share this class and would otherwise be
// indistinguishable by name.
TDiarioPresupuestos_Edit_Vista_Form::TDiarioPresupuestos_Edit_Vista_Form(const QString& Nombre, QWidget* parent)
    : TForm(parent)
{
    setObjectName(Nombre);
    auto* l = new QVBoxLayout(this);
    Rejilla = new QGridLayout;
    Rejilla->setContentsMargins(20, 16, 20, 8);
    // Column 0 holds the captions, 1 the values and 2 the long names; only the last one takes the
    // spare width, so a wider window leaves captions and values together.
    Rejilla->setColumnStretch(2, 1);
    l->addLayout(Rejilla);
    const TDiarioBarra b = Diario_BarraBotones(this, l, false);
    Button_Exit = b.Exit;
    // The shared button bar brings a save button too; it is hidden because there is nothing to
    // save here.
    b.Save->hide();
}

void TDiarioPresupuestos_Edit_Vista_Form::Form_OnShow()
{
    Button_Exit->SetDefault(true);
    Button_Exit->setFocus();
}

// Appends one row below those already there and returns the value panel. The object names are
// built from Nombre with a prefix: "Perfil" gives LabPerfil, EdPerfil and, with a long name,
// PanPerfil. Nombre must therefore be Latin-1 and differ between the rows of a form.
QLabel* TDiarioPresupuestos_Edit_Vista_Form::Fila(const char* Nombre, const QString& Titulo, const QString& Valor,
                                                   const QString& NombreLargo)
{
    // Qt counts one row even in an empty grid, so the first caption goes to row 1 and row 0 stays
    // empty. Read once, before adding anything, so that all the cells of the row share it.
    const int f = Rejilla->rowCount();
    auto panel = [this](const QString& n, const QString& t) {
        QLabel* p = Diario_Etiqueta(this, n, t);
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        p->setMinimumWidth(120);
        return p;
    };
    Rejilla->addWidget(Diario_Etiqueta(this, QStringLiteral("Lab") + QLatin1String(Nombre), Titulo), f, 0);
    QLabel* v = panel(QStringLiteral("Ed") + QLatin1String(Nombre), Valor);
    Rejilla->addWidget(v, f, 1);
    // Tests for null, not for empty: leaving the argument out gives no third panel, while an empty
    // but non-null name still gets an empty one.
    if (!NombreLargo.isNull())
        Rejilla->addWidget(panel(QStringLiteral("Pan") + QLatin1String(Nombre), NombreLargo), f, 2);
    return v;
}

namespace DiarioPresupuestos_Edit_EditOferta {

// An index without an offer gives the default values, zeros and empty texts. Both unit prices and
// the saving take the same profit flag and percentage, so the three figures can be compared with
// each other.
TDiarioPresupuestos_Edit_EditOferta_Parametros Valores(const TDatos_Ofertas& Ofertas, int Item)
{
    TDiarioPresupuestos_Edit_EditOferta_Parametros p;
    const TDatos_Ofertas_Item* o = Ofertas.Items_Get(Item);
    if (!o)
        return p;
    p.PackCodigo = o->PackCodigo;
    p.PackAcabado = o->PackAcabado;
    p.PackProveedor = o->PackProveedor;
    p.PackReagrupamiento = o->PackReagrupamiento;
    p.PackUnidades = o->PackUnidades;
    p.PackCosteUd = LR::PrecioOferta(o->PackCosteUd, Ofertas.FIncluirBeneficio, Ofertas.FPtjBeneficio);
    p.ComponenteCodigo = o->ComponenteCodigo;
    p.ComponenteUnidades = o->ComponenteUnidades;
    p.ComponenteCosteUd = LR::PrecioOferta(o->ComponenteCosteUd, Ofertas.FIncluirBeneficio, Ofertas.FPtjBeneficio);
    p.Ahorro = LR::AhorroOferta(*o, Ofertas.FIncluirBeneficio, Ofertas.FPtjBeneficio);
    return p;
}

QString EtiquetaPrecio(bool IncluirBeneficio)
{
    return IncluirBeneficio ? QStringLiteral("Importe/ud.") : QStringLiteral("Coste/ud.");
}

// The index is checked first, except for rem_Add, which has no existing item to point at. Item is
// never written, and the result is false however the window is closed.
bool Abrir(TDatos_Ofertas* Ofertas, General::TRecordEditMode Mode, int& Item)
{
    if (!Ofertas || (Mode != General::rem_Add && (Item < 0 || Item >= Ofertas->Items_Count())))
        return false;
    return Dlg_Run([&] {
        // Stops every mode but rem_Show before any value is read; this also catches rem_Add, whose
        // index went unchecked above.
        if (Mode != General::rem_Show)
            General::AbortSilent();
        const TDiarioPresupuestos_Edit_EditOferta_Parametros p = Valores(*Ofertas, Item);
        auto form = Form_Create<TDiarioPresupuestos_Edit_Vista_Form>(QStringLiteral("DiarioPresupuestos_Edit_EditOferta_Form"),
                                                                     Dlg_Owner());
        form->setWindowTitle(QStringLiteral("Mostrando oferta"));
        // The lookups return the name through their second parameter; this turns them into an
        // expression that fits in a Fila call.
        const auto nombre = [](void (*f)(const QString&, QString&), const QString& c) {
            QString n;
            f(c, n);
            return n;
        };
        // Follows the same flag that Valores used for the prices, so the caption cannot contradict
        // the figures.
        const QString precio = EtiquetaPrecio(Ofertas->FIncluirBeneficio);
        form->Fila("PackCodigo", QStringLiteral("Artículo"), p.PackCodigo, nombre(&Global::Accesori_Nombre, p.PackCodigo));
        form->Fila("PackAcabado", QStringLiteral("Acabado"), p.PackAcabado, nombre(&Global::Acabados_Nombre, p.PackAcabado));
        form->Fila("PackProveedor", QStringLiteral("Proveedor"), p.PackProveedor,
                   nombre(&Global::Proveedo_Nombre, p.PackProveedor));
        form->Fila("PackReagrupamiento", QStringLiteral("Reagrupamiento"), p.PackReagrupamiento,
                   nombre(&Global::Reagrupa_Nombre, p.PackReagrupamiento));
        form->Fila("PackUnidades", QStringLiteral("Unidades"), QString::number(p.PackUnidades));
        form->Fila("PackCosteUd", precio, General::Float_ToStrFixed(0, 3, p.PackCosteUd));
        form->Fila("ComponenteCodigo", QStringLiteral("Componente"), p.ComponenteCodigo,
                   nombre(&Global::Accesori_Nombre, p.ComponenteCodigo));
        form->Fila("ComponenteUnidades", QStringLiteral("Unidades"), QString::number(p.ComponenteUnidades));
        form->Fila("ComponenteCosteUd", precio, General::Float_ToStrFixed(0, 3, p.ComponenteCosteUd));
        form->Fila("Ahorro", QStringLiteral("Ahorro"), p.Ahorro);
        Diario_Coloca(form.get());
        form->ShowModal();
        return false;
    });
}

} // namespace DiarioPresupuestos_Edit_EditOferta

namespace DiarioPresupuestos_Edit_EditOptimizacionBarra {

// Adds the drawing to what Medidas gives; callers that need just the figures can use Medidas and
// spare the bitmap. A missing bar gives default values and a null image.
TDiarioPresupuestos_Edit_EditOptimizacionBarra_Parametros Valores(const TDatos_Optimizacion& Optimizacion, int Item)
{
    const TDatos_Optimizacion_Barra* b = Optimizacion.Barras_Get(Item);
    if (!b)
        return {};
    TDiarioPresupuestos_Edit_EditOptimizacionBarra_Parametros p = Medidas(*b);
    Optimizacion.DisplayBarraToBitmap(Item, p.Cortes);
    return p;
}

TDiarioPresupuestos_Edit_EditOptimizacionBarra_Parametros Medidas(const TDatos_Optimizacion_Barra& Barra)
{
    TDiarioPresupuestos_Edit_EditOptimizacionBarra_Parametros p;
    const TDatos_Optimizacion_Barra* b = &Barra;
    p.Perfil = b->Perfil;
    p.Acabado = b->Acabado;
    p.Subacabado = b->SubAcabado;
    p.MedidaBarra = b->Medida;
    // The waste is the sum of two stored lengths: 300 and 150 show as 450.
    p.MedidaDespunte = b->MedidaSob + b->MedidaLibre;
    p.MedidaDescabezado = b->MedidaDescCab;
    p.MedidaSierra = b->MedidaDescCor;
    p.Unidades = b->Unidades;
    // Needs MedidaDespunte and MedidaBarra already filled in above, so it has to stay after them.
    p.PtjDespunte = Global::Porcentaje(p.MedidaDespunte, p.MedidaBarra);
    return p;
}

bool Abrir(const TDatos_Optimizacion* Optimizacion, int Item)
{
    if (!Optimizacion || Item < 0 || Item >= Optimizacion->Barras_Count())
        return false;
    return Dlg_Run([&] {
        const TDiarioPresupuestos_Edit_EditOptimizacionBarra_Parametros p = Valores(*Optimizacion, Item);
        auto form = Form_Create<TDiarioPresupuestos_Edit_Vista_Form>(
            QStringLiteral("DiarioPresupuestos_Edit_EditOptimizacionBarra_Form"), Dlg_Owner());
        form->setWindowTitle(QStringLiteral("Mostrando barra optimizada"));
        QString acabado;
        Global::Acabados_Nombre(p.Acabado, acabado);
        form->Fila("Perfil", QStringLiteral("Perfil"), p.Perfil, Global::Perfil_Nombre(p.Perfil));
        form->Fila("Acabado", QStringLiteral("Acabado"), p.Acabado, acabado);
        form->Fila("Subacabado", QStringLiteral("Subacabado"), p.Subacabado);
        form->Fila("MedidaBarra", QStringLiteral("Medida barra"), QString::number(p.MedidaBarra));
        form->Fila("MedidaDespunte", QStringLiteral("Despunte"), QString::number(p.MedidaDespunte));
        form->Fila("PtjDespunte", QStringLiteral("% despunte"), General::Float_ToStrFixed(0, 2, p.PtjDespunte));
        form->Fila("MedidaDescabezado", QStringLiteral("Descabezado"), QString::number(p.MedidaDescabezado));
        form->Fila("MedidaSierra", QStringLiteral("Sierra"), QString::number(p.MedidaSierra));
        form->Fila("Unidades", QStringLiteral("Unidades"), QString::number(p.Unidades));
        form->ImgCortes = new QLabel(form.get());
        form->ImgCortes->setObjectName(QStringLiteral("ImgCortes"));
        // The drawing is one pixel per 3 mm: a 6 m bar is shown narrowed to fit.
        QPixmap cortes = QPixmap::fromImage(p.Cortes);
        if (cortes.width() > kAnchoCortes)
            cortes = cortes.scaledToWidth(kAnchoCortes, Qt::SmoothTransformation);
        form->ImgCortes->setPixmap(cortes);
        // Goes below the last row and spans the three columns, so it must be added after every
        // Fila call.
        form->Rejilla->addWidget(form->ImgCortes, form->Rejilla->rowCount(), 0, 1, 3);
        Diario_Coloca(form.get());
        return form->ShowModal() == mrOk;
    });
}

} // namespace DiarioPresupuestos_Edit_EditOptimizacionBarra

} // namespace talvex
