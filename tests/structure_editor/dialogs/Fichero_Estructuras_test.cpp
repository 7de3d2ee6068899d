// The structure catalogue's browse on the demo folder: opened as the menu
// will, its order kept, the preview, Show through the line editor, select
// mode, and the delete right over another user's structure.
#include "CatalogoTestSupport.h"
#include "ControlsTestSupport.h"

#include "controls/drawing/ImageExt.h"
#include "controls/inputs/MyButton.h"
#include "controls/grids/MyDbGrid.h"
#include "masters_common/Maestro.h"
#include "platform/db/Field.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QtEndian>

#include <map>

using namespace catalogotest;
using talvex::test::DialogScope;

namespace {

const QString kV2H = QStringLiteral("V2H-PR60");
const QString kSinPermiso = QStringLiteral("No tiene permiso para la operación.");

QString codigo(TData& d)
{
    return d.Estructu.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed();
}

template <class T>
T* hijo(QWidget& f, const char* nombre)
{
    T* w = f.findChild<T*>(QLatin1String(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w;
}

// Moves the grid down from its first row to the structure Codigo.
bool vaA(QWidget& f, TData& d, const QString& Codigo)
{
    auto* g = hijo<TMyDbGrid>(f, "Grid");
    QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < d.Estructu.RecordCount() && codigo(d) != Codigo; ++i)
        QTest::keyClick(g, Qt::Key_Down);
    return codigo(d) == Codigo;
}

void pulsa(QWidget& f, const char* boton)
{
    auto* b = hijo<QToolButton>(f, boton);
    ASSERT_TRUE(b->isEnabled()) << boton;
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

TEST(FicheroEstructuras, WalkAsTheMenuOpensItThenChooseOne)
{
    Entorno e;
    TData& d = e.D();
    DialogScope dialogos;
    Global::Glo_FichEstructuOrden = 0;

    // Maintenance: the title, four orders; "Serie+descripción" chosen.
    QStringList ordenes;
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), "Estructuras");
        EXPECT_EQ(hijo<QLabel>(f, "LabTitulo")->text().left(22), "Fichero de estructuras");
        auto* g = hijo<TMyDbGrid>(f, "Grid");
        EXPECT_EQ(g->IndexNo(), 0);
        // The tick centred in its column (and its title); the code as its text.
        auto alineacion = [g](int Columna) {
            return g->model()->index(0, Columna).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        };
        EXPECT_EQ(alineacion(0), Qt::AlignCenter);
        EXPECT_EQ(g->model()->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
                  Qt::AlignCenter);
        EXPECT_EQ(alineacion(1), Qt::AlignLeft | Qt::AlignVCenter);
        ordenes = g->IndexList();
        g->SetIndexNo(3);
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Estructuras::Abrir(General::tem_Edit));
    EXPECT_EQ(ordenes, (QStringList{"COD;Código", "DES;Descripción", "SERCOD;Serie+codigo", "SERDES;Serie+descripción"}));
    EXPECT_EQ(Global::Glo_FichEstructuOrden, 3);

    // Reopened: the order is kept. V2H-PR60 shows its stored preview, its
    // tick (calculated), its last user; Show opens the line editor to show.
    bool editorVisto = false;
    dialogos.Then([&](TForm& f) {
        auto* g = hijo<TMyDbGrid>(f, "Grid");
        EXPECT_EQ(g->IndexNo(), 3);
        ASSERT_TRUE(vaA(f, d, kV2H));
        EXPECT_FALSE(hijo<TMyImage>(f, "Imagen")->Picture().Empty());
        EXPECT_EQ(d.Estructu.FieldByName(QStringLiteral("OKCALCStr"))->AsString(), Estructuras_OKCALCStr(true));
        EXPECT_EQ(hijo<QLabel>(f, "PanelUltUsuario")->text(), " SUPER");
        dialogos.Then([&](TForm& le) {
            auto& editor = static_cast<TDiarioPresupuestos_Edit_LineaEstructura_Form&>(le);
            editorVisto = true;
            EXPECT_EQ(editor.FEditMode, General::rem_Show);
            EXPECT_EQ(editor.FDiarioLOE, Datos::ddloe_Estructuras);
            EXPECT_FALSE(editor.Button_Save->isEnabled());
            le.SetModalResult(mrCancel);
        });
        pulsa(f, "Button_Show");
        f.SetModalResult(mrCancel);
    });
    Fichero_Estructuras::Abrir(General::tem_Edit);
    EXPECT_TRUE(editorVisto);

    // Choosing: code order whatever is saved; both tables end on the choice.
    int orden = -1;
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(hijo<QLabel>(f, "LabTitulo")->text().left(23), "Consulta de estructuras");
        orden = hijo<TMyDbGrid>(f, "Grid")->IndexNo();
        ASSERT_TRUE(vaA(f, d, kV2H));
        f.SetModalResult(mrOk);
    });
    EXPECT_TRUE(Global::AbrirFichero(Global::fm_Estructuras)(General::tem_SelectOne));
    EXPECT_EQ(orden, 0);
    EXPECT_EQ(Global::Glo_FichEstructuOrden, 3);
    EXPECT_EQ(codigo(d), kV2H);
    EXPECT_EQ(d.EstructuAUX.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed(), kV2H);
}

TEST(FicheroEstructuras, SavedOrderIsClampedAndAStructureWithoutCalculationHasNoTick)
{
    Entorno e;
    DialogScope dialogos;
    for (auto [guardado, esperado] : {std::pair{7, 3}, std::pair{-2, 0}}) {
        Global::Glo_FichEstructuOrden = guardado;
        int orden = -1;
        dialogos.Then([&](TForm& f) {
            orden = hijo<TMyDbGrid>(f, "Grid")->IndexNo();
            f.SetModalResult(mrCancel);
        });
        Fichero_Estructuras::Abrir(General::tem_Edit);
        EXPECT_EQ(orden, esperado) << guardado;
    }
    EXPECT_EQ(Estructuras_OKCALCStr(false), "");
}

TEST(FicheroEstructuras, DeletingAnotherUsersStructureNeedsTheDeleteRightAlone)
{
    // ANA may open, add, edit, delete and show, but not edit others' records:
    // SUPER's structure is still hers to delete. Asked; No keeps the record
    // and its stamp, Yes deletes it.
    Entorno e(Permisos({23, 24, 25, 27, 28}));
    TData& d = e.D();
    DialogScope dialogos;
    const int registros = d.Estructu.RecordCount();
    for (const bool si : {false, true}) {
        QString pregunta;
        dialogos.Then([&](TForm& f) {
            ASSERT_TRUE(vaA(f, d, kV2H));
            dialogos.Then([&](TForm& q) {
                if (auto* l = q.findChild<QLabel*>(QStringLiteral("Label_Message")))
                    pregunta = l->text();
                if (si) {
                    QTest::keyClick(&q, Qt::Key_Return);
                } else {
                    q.SetModalResult(mrCancel);
                }
            });
            pulsa(f, "Button_Delete");
            f.SetModalResult(mrCancel);
        });
        Fichero_Estructuras::Abrir(General::tem_Edit);
        EXPECT_EQ(pregunta, "¿ Está seguro de borrar el registro ?") << si;
        EXPECT_EQ(e.EnEstructura(kV2H), !si);
        if (!si) {
            EXPECT_EQ(d.Estructu.FieldByName(QStringLiteral("USUARIO"))->AsString().trimmed(), "SUPER");
        }
    }
    EXPECT_EQ(d.Estructu.RecordCount(), registros - 1);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
}

// Another workstation renames the description of V2H-PR60 while this one's
// browse stands on it: Show opens the structure as the file holds it now
// (before, the description the browse read before the change).
TEST(FicheroEstructuras, ShowReadsTheStructureAsStoredNow)
{
    Entorno e;
    TData& d = e.D();
    ASSERT_TRUE(e.EnEstructura(kV2H));
    const QString antes = d.Estructu.FieldByName(QStringLiteral("DESCRIPCIO"))->AsString().trimmed();
    const QString otraDescripcion = QStringLiteral("Cambiada en otro puesto");
    ASSERT_NE(antes, otraDescripcion);
    {
        TData otro(e.Carpeta.Dir.path());
        otro.Estructu.Abre();
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(&otro.Estructu, QStringLiteral("COD"), kV2H.leftJustified(15)));
        otro.Estructu.Edit();
        otro.Estructu.FieldByName(QStringLiteral("DESCRIPCIO"))->SetAsString(otraDescripcion);
        otro.Estructu.Post();
        otro.CierraTodas();
    }
    DialogScope dialogos;
    QString vista;
    dialogos.Then([&](TForm& le) {
        vista = d.Estructu.FieldByName(QStringLiteral("DESCRIPCIO"))->AsString().trimmed();
        le.SetModalResult(mrCancel);
    });
    DiarioPresupuestos_Edit_LineaEstructura::Abrir(Datos::ddloe_Estructuras, General::rem_Show, Datos::dtlNormal);
    EXPECT_EQ(vista, otraDescripcion);
    EXPECT_EQ(codigo(d), kV2H);
}

TEST(FicheroEstructuras, RenameOnlyWhenMaintaining)
{
    Entorno e;
    DialogScope dialogos;
    bool f4Seleccion = true, f4Edicion = false;
    dialogos.Then([&](TForm& f) {
        f4Seleccion = hijo<QToolButton>(f, "Button_UserF4")->isEnabled();
        f.SetModalResult(mrCancel);
    });
    Fichero_Estructuras::Abrir(General::tem_SelectOne);
    dialogos.Then([&](TForm& f) {
        f4Edicion = hijo<QToolButton>(f, "Button_UserF4")->isEnabled();
        f.SetModalResult(mrCancel);
    });
    Fichero_Estructuras::Abrir(General::tem_Edit);
    EXPECT_FALSE(f4Seleccion);
    EXPECT_TRUE(f4Edicion);
}

TEST(FicheroEstructuras, PreviewOfOldBitmapsEmptyAndDamagedBlobs)
{
    Entorno e;
    TData& d = e.D();
    // V1H-PR60 with a plain 40-byte-header BMP as older versions wrote it;
    // CELOSIA with no picture; FIJO-MONT with a damaged one.
    QImage imagen(60, 40, QImage::Format_RGB888);
    imagen.fill(Qt::blue);
    QByteArray bmp;
    QBuffer b(&bmp);
    b.open(QIODevice::WriteOnly);
    ASSERT_TRUE(imagen.save(&b, "BMP"));
    ASSERT_EQ(qFromLittleEndian<quint32>(bmp.constData() + 14), 40u);
    const std::pair<const char*, QByteArray> imagenes[] = {
        {"V1H-PR60", bmp}, {"CELOSIA", QByteArray()}, {"FIJO-MONT", QByteArray("BM\x10\x00roto", 8)}};
    for (const auto& [cod, bytes] : imagenes) {
        ASSERT_TRUE(e.EnEstructura(QLatin1String(cod)));
        d.Estructu.Edit();
        d.Estructu.FieldByName(QStringLiteral("IMG"))->SetAsBytes(bytes);
        d.Estructu.Post();
    }
    DialogScope dialogos;
    std::map<QString, bool> vacia;
    dialogos.Then([&](TForm& f) {
        for (const char* cod : {"V2H-PR60", "V1H-PR60", "CELOSIA", "FIJO-MONT", "V2H-PR60"}) {
            ASSERT_TRUE(vaA(f, d, QLatin1String(cod)));
            vacia[QLatin1String(cod)] = hijo<TMyImage>(f, "Imagen")->Picture().Empty();
        }
        f.SetModalResult(mrCancel);
    });
    Fichero_Estructuras::Abrir(General::tem_Edit);
    EXPECT_FALSE(vacia["V1H-PR60"]);
    EXPECT_TRUE(vacia["CELOSIA"]);
    EXPECT_TRUE(vacia["FIJO-MONT"]);
    EXPECT_FALSE(vacia["V2H-PR60"]);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty());
}
