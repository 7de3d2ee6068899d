// Delete, copy and change of code on the demo folder: the rights each
// routine checks where it runs, the per-finish rows carried along, blobs
// copied raw, the uses of a code named or refusing, and the dialogs that
// stay open on a code they cannot take.
#include "MastersTestSupport.h"
#include "../support/TestPrint.h"
#include "demo/Demo_Codigos.h"
#include "demo/Demo_Maestros.h"
#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "masters_common/Dlg_CodigoNuevo.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Operaciones.h"
#include "masters_common/Maestro_Reglas.h"
#include "masters_common/Maestro_Usos.h"
#include "platform/base/Exceptions.h"
#include "store/Global_Carpetas.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace talvex;
using namespace masterstest;

namespace {

const QString kSinPermiso = QStringLiteral("No tiene permiso para la operación.");

struct Operaciones : ::testing::Test {
    Carpeta c;
    test::DialogScope d;
    TData& data() { return *c.data; }

    // The dialog's new code typed and Ok pressed; Abierto tells whether it stayed open.
    void Teclea(const QString& codigo, bool* sigueAbierto = nullptr, bool cierraSiSigue = true)
    {
        d.Then([=](TForm& f) {
            auto* e = test::Find<QLineEdit>(f, "EdCodigoA");
            ASSERT_NE(e, nullptr);
            e->setText(codigo);
            f.SetModalResult(mrOk);
            if (sigueAbierto)
                *sigueAbierto = f.ModalResult() == mrNone;
            if (f.ModalResult() == mrNone && cierraSiSigue)
                f.SetModalResult(mrCancel);
        });
    }
    QString MensajeLanzado(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const talvex::Exception& e) {
            return e.isSilent() ? QStringLiteral("<silencio>") : e.message();
        }
        return QString();
    }
    // The stamp a deleted record was left with.
    QString SelloBorrado(GeneralApollo::TApolloTable2& t, int registro)
    {
        GeneralApollo::Apollo_Env().SetDeleted(false);
        t.Go(registro);
        const QString sello = Campo(t, "USUARIO");
        const bool borrado = t.Deleted();
        GeneralApollo::Apollo_Env().SetDeleted(true);
        return borrado ? sello : QStringLiteral("<no borrado>");
    }
};

} // namespace

TEST_F(Operaciones, DeleteChecksItsRightsWhereItRuns)
{
    const TMaestro& cajones = Maestro_Basico(Global::fm_Cajones);
    // A box no structure names (the demo's are named by its structures),
    // stamped by SUPER as they are.
    const QString cajon = QStringLiteral("CAJ-LIBRE");
    Demo::Alta(data().Cajones, {{"CODIGO", cajon}, {"NOMBRE", QStringLiteral("Cajón libre")}, {"USUARIO", QStringLiteral("SUPER")}});
    ASSERT_TRUE(Busca(data().Cajones, cajon, 13));
    // Without the delete right: refused, nothing asked.
    c.Entra(QStringLiteral("ANA"), Permisos({95, 96, 97, 98, 100}));
    EXPECT_EQ(MensajeLanzado([&] { Maestro_Borrar(cajones); }), kSinPermiso);
    // With it but the record was stamped by another user: the others' right too.
    c.Entra(QStringLiteral("ANA"), Permisos({95, 99}));
    EXPECT_EQ(MensajeLanzado([&] { Maestro_Borrar(cajones); }), kSinPermiso);
    EXPECT_EQ(d.Runner->Runs, 0);
    EXPECT_TRUE(Busca(data().Cajones, cajon, 13));

    // With both: asked; No keeps the record.
    c.Entra(QStringLiteral("ANA"), Permisos({95, 98, 99}));
    QString pregunta;
    Responde(d, false, &pregunta);
    EXPECT_FALSE(Maestro_Borrar(cajones));
    EXPECT_EQ(pregunta, QStringLiteral("¿ Está seguro de borrar el registro ?"));
    ASSERT_TRUE(Busca(data().Cajones, cajon, 13));
    const int registro = data().Cajones.RecNo();
    Responde(d, true);
    EXPECT_TRUE(Maestro_Borrar(cajones));
    EXPECT_FALSE(Busca(data().Cajones, cajon, 13));
    // The deleted record carries the deleting user's code.
    EXPECT_EQ(SelloBorrado(data().Cajones, registro), QStringLiteral("ANA"));
}

// The others' right (B+3) is asked only for a record stamped by another
// user: a blank USUARIO (boxes) or ULTUSUARIO (glasses), as an upgraded
// record has, is nobody's and needs the edit or delete right alone, as the
// user's own stamp does.
TEST_F(Operaciones, ABlankStampNeedsTheEditRightAlone)
{
    const struct {
        Global::TFicheroMaestro Fichero;
        GeneralApollo::TApolloTable2* Tabla;
        QString Codigo;
        const char* Sello;
    } maestros[] = {{Global::fm_Cajones, &data().Cajones, Demo::kCajon, "USUARIO"},
                    {Global::fm_Vidrios, &data().Vidrios, Demo::kVidrioCamara, "ULTUSUARIO"}};
    for (const auto& k : maestros) {
        const TMaestro& m = Maestro_Basico(k.Fichero);
        for (const char* sello : {"", "ANA", "LUIS"}) {
            SCOPED_TRACE(QString(QLatin1String(k.Sello) + u'=' + QLatin1String(sello)).toStdString());
            ASSERT_TRUE(Busca(*k.Tabla, k.Codigo, 13));
            k.Tabla->Edit();
            k.Tabla->FieldByName(QLatin1String(k.Sello))->SetAsString(QLatin1String(sello));
            k.Tabla->Post();
            const QString esperado = QLatin1String(sello) == QLatin1String("LUIS") ? kSinPermiso : QString();
            c.Entra(QStringLiteral("ANA"), Permisos({m.Derecho(0), m.Derecho(2), m.Derecho(4)}));
            EXPECT_EQ(MensajeLanzado([&] { Maestro_CompruebaRequisitos(Maestro_RequisitosFicha(m, General::rem_Edit), k.Tabla); }),
                      esperado);
            EXPECT_EQ(MensajeLanzado([&] { Maestro_CompruebaRequisitos(Maestro_RequisitosBorrar(m), k.Tabla); }),
                      esperado);
            // With the others' right every stamp passes.
            c.Entra(QStringLiteral("ANA"), Permisos({m.Derecho(0), m.Derecho(2), m.Derecho(3), m.Derecho(4)}));
            EXPECT_EQ(MensajeLanzado([&] { Maestro_CompruebaRequisitos(Maestro_RequisitosFicha(m, General::rem_Edit), k.Tabla); }),
                      QString());
        }
    }
}

TEST_F(Operaciones, DeleteOffARecordOrOfAShownMasterStopsSilently)
{
    TMaestro acabados = Maestro_Basico(Global::fm_Acabados);
    acabados.Clase = mcl_SoloMostrar;
    ASSERT_TRUE(Busca(data().Acabados, Demo::kAcabadoBlanco, 4));
    EXPECT_EQ(MensajeLanzado([&] { Maestro_Borrar(acabados); }), QStringLiteral("<silencio>"));
    EXPECT_TRUE(Busca(data().Acabados, Demo::kAcabadoBlanco, 4));
    // The demo has no glazing bars: no record to delete.
    ASSERT_EQ(data().Barrotil.RecordCount(), 0);
    EXPECT_EQ(MensajeLanzado([&] { Maestro_Borrar(Maestro_Basico(Global::fm_Barrotillos)); }), QStringLiteral("<silencio>"));
}

TEST_F(Operaciones, DeleteTakesThePerFinishRowsAlong)
{
    ASSERT_TRUE(Busca(data().Paneles2, Demo::kPanel, 13));
    ASSERT_TRUE(Busca(data().Paneles, Demo::kPanel, 13));
    Responde(d, true);
    EXPECT_TRUE(Maestro_Borrar(Maestro_Basico(Global::fm_Paneles)));
    EXPECT_FALSE(Busca(data().Paneles, Demo::kPanel, 13));
    EXPECT_FALSE(Busca(data().Paneles2, Demo::kPanel, 13));
}

TEST_F(Operaciones, AJournalHeaderHoldingTheCodeRefusesTheDeleteOtherUsesAreNamed)
{
    // A quote for a customer: the header keeps only the customer's code.
    Demo::Alta(data().Presupue, {{"NUMERO", QStringLiteral("2027/00001")}, {"VERSION", 1},
                                 {"CLIENTE", Demo::kClienteParticular}});
    const TMaestro& clientes = Maestro_Basico(Global::fm_Clientes);
    ASSERT_TRUE(Busca(data().Clientes, Demo::kClienteParticular, 9));
    EXPECT_EQ(MensajeLanzado([&] { Maestro_Borrar(clientes); }),
              QStringLiteral("No se puede borrar el registro: su código figura en Presupuestos (1)."));
    EXPECT_EQ(d.Runner->Runs, 0);
    EXPECT_TRUE(Busca(data().Clientes, Demo::kClienteParticular, 9));
    // Another customer, in no document, goes after the usual question.
    ASSERT_TRUE(Busca(data().Clientes, Demo::kClienteComunidad, 9));
    Responde(d, true);
    EXPECT_TRUE(Maestro_Borrar(clientes));

    // A supplier the default supplier conditions name keeps its record: the
    // conditions keep nothing of it but its code.
    const TMaestro& proveedores = Maestro_Basico(Global::fm_Proveedores);
    ASSERT_TRUE(Busca(data().Proveedo, Demo::kProveedorHerrajes, 9));
    EXPECT_EQ(MensajeLanzado([&] { Maestro_Borrar(proveedores); }),
              QStringLiteral("No se puede borrar el registro: su código figura en Configuración (1)."));
    EXPECT_TRUE(Busca(data().Proveedo, Demo::kProveedorHerrajes, 9));
    // Its conditions taken out of the defaults.
    {
        GeneralApollo::TApolloTable2& cfg = data().Configur;
        cfg.First();
        TDatos_CondicionesProveedores condiciones;
        ASSERT_TRUE(condiciones.LoadFrom_BlobField(cfg.FieldByName(QStringLiteral("PROVEEDCON"))));
        for (int i = condiciones.Items_Count() - 1; i >= 0; --i)
            if (condiciones.Items_Get(i)->Proveedor == Demo::kProveedorHerrajes)
                condiciones.Items_Delete(i);
        cfg.Edit();
        ASSERT_TRUE(condiciones.SaveTo_BlobField(cfg.FieldByName(QStringLiteral("PROVEEDCON"))));
        cfg.Post();
        cfg.TablaAux()->Refresh();
    }

    // A supplier of boxes, panels and accessories: named, then asked.
    const TMaestro_Usos usos = Maestro_BuscaUsos(Maestro_Basico(Global::fm_Proveedores), Demo::kProveedorHerrajes);
    EXPECT_TRUE(usos.Documentos.isEmpty());
    EXPECT_EQ(usos.Otros, (QStringList{"Accesorios", "Paneles", "Cajones"}));
    ASSERT_TRUE(Busca(data().Proveedo, Demo::kProveedorHerrajes, 9));
    QString segunda;
    Responde(d, true);
    Responde(d, false, &segunda);
    EXPECT_FALSE(Maestro_Borrar(Maestro_Basico(Global::fm_Proveedores)));
    EXPECT_EQ(segunda, QStringLiteral("El código figura en Accesorios, Paneles, Cajones, que lo seguirán teniendo.\n"
                                      "¿ Desea borrar el registro ?"));
    EXPECT_TRUE(Busca(data().Proveedo, Demo::kProveedorHerrajes, 9));
}

TEST_F(Operaciones, CopyAppendsTheRecordWithItsRowsAndRawBlobs)
{
    ASSERT_TRUE(Busca(data().Paneles, Demo::kPanel, 13));
    const QStringList filasAntes = Volcado(data().Paneles2);
    Teclea(QStringLiteral("PAN24B"));
    EXPECT_TRUE(Dlg_CopiarEnFichero::Abrir(Datos::datePanel));
    // The table stands on the copy; the source keeps its rows.
    EXPECT_EQ(Campo(data().Paneles, "CODIGO"), QStringLiteral("PAN24B"));
    EXPECT_EQ(Campo(data().Paneles, "NOMBRE"), QStringLiteral("Panel sándwich liso 24"));
    EXPECT_EQ(Campo(data().Paneles, "USUARIO"), QStringLiteral("SUPER"));
    const QStringList filasDespues = Volcado(data().Paneles2);
    EXPECT_EQ(filasDespues.size(), filasAntes.size() + 4);
    // Each row of the source once more under the new code, the rest equal.
    QStringList copias, originales;
    for (const QString& f : filasDespues)
        if (f.section(QLatin1Char('|'), 0, 0).trimmed() == QStringLiteral("PAN24B"))
            copias << f.section(QLatin1Char('|'), 1);
    for (const QString& f : filasAntes)
        if (f.section(QLatin1Char('|'), 0, 0).trimmed() == Demo::kPanel)
            originales << f.section(QLatin1Char('|'), 1);
    copias.sort();
    originales.sort();
    EXPECT_EQ(copias, originales);
    EXPECT_EQ(originales.size(), 4);

    // A catalogue structure: its structure blob comes over byte for byte.
    ASSERT_TRUE(Busca(data().Estructu, QStringLiteral("V2H-CAJON"), 15));
    const QByteArray blob = data().Estructu.FieldByName(QStringLiteral("ESTRUCTURA"))->AsBytes();
    ASSERT_FALSE(blob.isEmpty());
    Teclea(QStringLiteral("V2H-CAJON-2"));
    EXPECT_TRUE(Dlg_CopiarEnFichero::Abrir(Datos::dateEstructura));
    ASSERT_TRUE(Busca(data().Estructu, QStringLiteral("V2H-CAJON-2"), 15));
    EXPECT_EQ(data().Estructu.FieldByName(QStringLiteral("ESTRUCTURA"))->AsBytes(), blob);
}

TEST_F(Operaciones, ChangeOfCodeMovesTheRows)
{
    ASSERT_TRUE(Busca(data().Paneles, Demo::kPanel, 13));
    Teclea(QStringLiteral("PAN-NUEVO"));
    EXPECT_TRUE(Dlg_ModificarCodigo::Abrir(Datos::datePanel));
    EXPECT_EQ(Campo(data().Paneles, "CODIGO"), QStringLiteral("PAN-NUEVO"));
    EXPECT_FALSE(Busca(data().Paneles, Demo::kPanel, 13));
    EXPECT_FALSE(Busca(data().Paneles2, Demo::kPanel, 13));
    int filas = 0;
    for (bool hay = Busca(data().Paneles2, QStringLiteral("PAN-NUEVO"), 13);
         hay && !data().Paneles2.Eof() && Campo(data().Paneles2, "CODIGO") == QStringLiteral("PAN-NUEVO");
         data().Paneles2.Next())
        ++filas;
    EXPECT_EQ(filas, 4);
}

TEST_F(Operaciones, TheDialogsStayOpenOnACodeTheyCannotTake)
{
    ASSERT_TRUE(Busca(data().Cajones, Demo::kCajon, 13));
    const QStringList antes = Volcado(data().Cajones);
    for (const char* codigo : {"", " CAJ200", "CAJ200 ", "CAJ180"}) {
        bool abierto = false;
        Teclea(QString::fromUtf8(codigo), &abierto);
        EXPECT_FALSE(Dlg_CopiarEnFichero::Abrir(Datos::dateCajon)) << codigo;
        EXPECT_TRUE(abierto) << codigo;
    }
    // A code that another box has (the box renamed is named by no structure).
    Demo::Alta(data().Cajones, {{"CODIGO", QStringLiteral("OTRO")}, {"NOMBRE", QStringLiteral("Otro cajón")}});
    ASSERT_TRUE(Busca(data().Cajones, QStringLiteral("OTRO"), 13));
    bool abierto = false;
    Teclea(Demo::kCajon, &abierto);
    EXPECT_FALSE(Dlg_ModificarCodigo::Abrir(Datos::dateCajon));
    EXPECT_TRUE(abierto);
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    // A code longer than the width cannot be typed.
    d.Then([](TForm& f) {
        EXPECT_EQ(test::Find<QLineEdit>(f, "EdCodigoA")->maxLength(), 13);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Copiar cajón"));
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Dlg_CopiarEnFichero::Abrir(Datos::dateCajon));
    EXPECT_FALSE(Dlg_CopiarEnFichero::Abrir(Datos::dateUnknow));
}

TEST_F(Operaciones, TheDialogsCheckTheRightsOfTheirMaster)
{
    ASSERT_TRUE(Busca(data().Cajones, Demo::kCajon, 13));
    c.Entra(QStringLiteral("ANA"), Permisos({95, 97, 98}));
    EXPECT_FALSE(Dlg_CopiarEnFichero::Abrir(Datos::dateCajon));
    c.Entra(QStringLiteral("ANA"), Permisos({95, 96, 97}));
    // The box was stamped by SUPER: the others' right is needed to change its code.
    EXPECT_FALSE(Dlg_ModificarCodigo::Abrir(Datos::dateCajon));
    EXPECT_EQ(d.Runner->Runs, 0);
    EXPECT_EQ(d.Reporter->messages, (QStringList{kSinPermiso, kSinPermiso}));
    c.Entra(QStringLiteral("ANA"), Permisos({95, 96}));
    Teclea(QStringLiteral("CAJ181"));
    EXPECT_TRUE(Dlg_CopiarEnFichero::Abrir(Datos::dateCajon));
}

TEST_F(Operaciones, UsesInJournalHeadersAreSoughtByTheirTag)
{
    Demo::Alta(data().Facturas, {{"NUMERO", QStringLiteral("2027/00001")}, {"CLIENTE", Demo::kClienteVarios}});
    Demo::Alta(data().Presupue, {{"NUMERO", QStringLiteral("2027/00002")}, {"VERSION", 1},
                                 {"CLIENTE", Demo::kClienteVarios}});
    const TMaestro_Usos usos = Maestro_BuscaUsos(Maestro_Basico(Global::fm_Clientes), Demo::kClienteVarios);
    EXPECT_EQ(usos.Documentos, (QStringList{"Presupuestos", "Facturas"}));
    EXPECT_EQ(usos.TextoDocumentos(), QStringLiteral("Presupuestos (1), Facturas (1)"));
    EXPECT_TRUE(Maestro_BuscaUsos(Maestro_Basico(Global::fm_Clientes), Demo::kClienteParticular).Vacio());
}

TEST_F(Operaciones, ADeleteStampsTheTimeWhereTheMasterKeepsOne)
{
    const TMaestro& vidrios = Maestro_Basico(Global::fm_Vidrios);
    // A glass no stored structure names, named by a quote line's column.
    Demo::Alta(data().Presupu1, {{"NUMERO", QStringLiteral("2099/00001")}, {"VERSION", 1}, {"LINEA", 1},
                                 {"VIDRIO", Demo::kVidrioMate}});
    ASSERT_TRUE(Busca(data().Vidrios, Demo::kVidrioMate, 13));
    const int registro = data().Vidrios.RecNo();
    const QString antes = Global::SelloAhora();
    // The usual question, then the one naming where the code is used.
    Responde(d, true);
    Responde(d, true);
    EXPECT_TRUE(Maestro_Borrar(vidrios));
    const QString despues = Global::SelloAhora();
    GeneralApollo::Apollo_Env().SetDeleted(false);
    data().Vidrios.Go(registro);
    const bool borrado = data().Vidrios.Deleted();
    const QString usuario = Campo(data().Vidrios, "ULTUSUARIO");
    const QString cuando = Campo(data().Vidrios, "ULTCUANDO");
    GeneralApollo::Apollo_Env().SetDeleted(true);
    EXPECT_TRUE(borrado);
    EXPECT_EQ(usuario, QStringLiteral("SUPER"));
    EXPECT_GE(cuando, antes);
    EXPECT_LE(cuando, despues);
    EXPECT_EQ(cuando.size(), 14);
}

namespace {

// Another workstation on the same folder changes the demo panel's code to
// PAN-B, its four finish rows with it, while this one's browse still holds
// the record it read before (kPanel).
void RenombraEnOtroPuesto(const QString& Carpeta_)
{
    TData otro(Carpeta_);
    for (GeneralApollo::TApolloTable2* t : {&otro.Paneles, &otro.Paneles2}) {
        t->Abre();
        while (Busca(*t, Demo::kPanel, 13)) {
            t->Edit();
            t->FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("PAN-B"));
            t->Post();
        }
    }
    otro.CierraTodas();
}

int Filas(GeneralApollo::TApolloTable2& t, const QString& codigo)
{
    t.Refresh();
    int n = 0;
    for (bool hay = Busca(t, codigo, 13); hay && !t.Eof() && Campo(t, "CODIGO") == codigo; t.Next())
        ++n;
    return n;
}

} // namespace

// The change of code and the delete start from the record as the file holds
// it now: the dialog shows the code another workstation gave it, and its
// rows go with it. Before, the dialog showed the old code and the change
// moved the rows of a code that no longer had any, leaving PAN-B's four
// rows behind; the delete did the same.
TEST_F(Operaciones, ChangeOfCodeAndDeleteStartFromTheRecordAsStoredNow)
{
    ASSERT_TRUE(Busca(data().Paneles, Demo::kPanel, 13));
    ASSERT_EQ(Campo(data().Paneles, "CODIGO"), Demo::kPanel);
    RenombraEnOtroPuesto(c.dir.path());
    ASSERT_EQ(Campo(data().Paneles, "CODIGO"), Demo::kPanel);   // the browse's record as it read it
    QString original;
    d.Then([&](TForm& f) {
        original = test::Find<QLineEdit>(f, "EdCodigoDe")->text();
        test::Find<QLineEdit>(f, "EdCodigoA")->setText(QStringLiteral("PAN-A"));
        f.SetModalResult(mrOk);
    });
    EXPECT_TRUE(Dlg_ModificarCodigo::Abrir(Datos::datePanel));
    EXPECT_EQ(original, QStringLiteral("PAN-B"));
    EXPECT_EQ(Filas(data().Paneles2, QStringLiteral("PAN-A")), 4);
    EXPECT_EQ(Filas(data().Paneles2, QStringLiteral("PAN-B")), 0);
    EXPECT_EQ(data().Paneles.State(), db::dsBrowse);

    // Renamed elsewhere again, then deleted here from the old record.
    ASSERT_TRUE(Busca(data().Paneles, QStringLiteral("PAN-A"), 13));
    {
        TData otro(c.dir.path());
        for (GeneralApollo::TApolloTable2* t : {&otro.Paneles, &otro.Paneles2}) {
            t->Abre();
            while (Busca(*t, QStringLiteral("PAN-A"), 13)) {
                t->Edit();
                t->FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("PAN-C"));
                t->Post();
            }
        }
        otro.CierraTodas();
    }
    Responde(d, true);
    EXPECT_TRUE(Maestro_Borrar(Maestro_Basico(Global::fm_Paneles)));
    EXPECT_FALSE(Busca(data().Paneles, QStringLiteral("PAN-C"), 13));
    EXPECT_EQ(Filas(data().Paneles2, QStringLiteral("PAN-C")), 0);
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
}

// While the change-of-code dialog is open the record is taken: another
// workstation cannot change it meanwhile; leaving the dialog lets it go.
TEST_F(Operaciones, TheChangeOfCodeDialogHoldsItsRecordUntilItCloses)
{
    ASSERT_TRUE(Busca(data().Paneles, Demo::kPanel, 13));
    TData otro(c.dir.path());
    otro.Paneles.Abre();
    ASSERT_TRUE(Busca(otro.Paneles, Demo::kPanel, 13));
    bool bloqueado = false;
    d.Then([&](TForm& f) {
        try {
            otro.Paneles.Edit();
            otro.Paneles.Cancel();
        } catch (const talvex::EMessageAbort&) {
            bloqueado = true;
        }
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Dlg_ModificarCodigo::Abrir(Datos::datePanel));
    EXPECT_TRUE(bloqueado);
    EXPECT_EQ(data().Paneles.State(), db::dsBrowse);
    EXPECT_NO_THROW(otro.Paneles.Edit());
    otro.Paneles.Cancel();
    otro.CierraTodas();
}

// An accessory named in a list kept in a blob (the profile model's accessory
// lines, a slat set, an inner shutter) keeps its code and its record: a
// calculation would go on without it.
TEST_F(Operaciones, AnAccessoryKeptInABlobRefusesItsChangeOfCodeAndItsDelete)
{
    ASSERT_TRUE(Datos_Perfil::Inicia());
    struct TerminaPerfiles {
        ~TerminaPerfiles() { Datos_Perfil::Termina(); }
    } termina;
    const TMaestro& accesorios = Maestro_Basico(Global::fm_Accesorios);
    const struct {
        const char* codigo;
        const char* uso;
    } casos[] = {{"MAN-PR", "Accesorios de perfiles"}, {"TAPA-L", "Lamas"}, {"BIS-FRA", "Fraileros"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.codigo);
        const QString codigo = QString::fromUtf8(k.codigo);
        const TMaestro_Usos usos = Maestro_BuscaUsos(accesorios, codigo);
        ASSERT_TRUE(usos.Documentos.contains(QString::fromUtf8(k.uso))) << usos.Documentos.join(u',').toStdString();
        ASSERT_TRUE(Busca(data().Accesori, codigo, 13));
        const int antes = d.Runner->Runs;
        d.Reporter->messages.clear();
        EXPECT_FALSE(Dlg_ModificarCodigo::Abrir(Datos::dateAccesorio));
        EXPECT_EQ(d.Runner->Runs, antes);   // refused before the dialog opens
        ASSERT_EQ(d.Reporter->messages.size(), 1);
        EXPECT_EQ(d.Reporter->messages[0], QStringLiteral("No se puede cambiar el código: figura en ") +
                                               usos.Documentos.join(QStringLiteral(", ")) + u'.');
        EXPECT_TRUE(d.Reporter->messages[0].contains(QString::fromUtf8(k.uso)));
        EXPECT_EQ(MensajeLanzado([&] { Maestro_Borrar(accesorios); }),
                  QStringLiteral("No se puede borrar el registro: su código figura en ") + usos.TextoDocumentos() +
                      u'.');
        EXPECT_TRUE(Busca(data().Accesori, codigo, 13));
    }
}
