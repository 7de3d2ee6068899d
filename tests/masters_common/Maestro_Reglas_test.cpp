// The rules of the master forms as tables: buttons by rights and mode, the
// rights each entry checks, the order a browse starts in, the checks of a
// new code and of a looked-up code, numbers as typed.
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Reglas.h"
#include "store/Global_Direcciones.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace talvex;
using namespace General;

namespace {

// A maintained master with copy and change of code (rights 95 to 100), as
// the shutter boxes.
TMaestro mantenido()
{
    // Maestro_Basico hands out a shared master by reference, so a copy is taken here. The tests
    // can then change Clase, Orden or Permiso without the change reaching the next test.
    TMaestro m = Maestro_Basico(Global::fm_Cajones);
    m.CaptionsFicha = {QStringLiteral("Mostrando"), QStringLiteral("Modificando"), QStringLiteral("Añadiendo")};
    return m;
}

// Turns a list of right numbers into the question the rules ask, "is right n granted?". An empty
// list grants nothing, which is how the tests below stand for a user without rights.
TMaestro_Permiso con(std::initializer_list<int> rights)
{
    // The set owns the numbers and the lambda holds its own copy of the set. An initializer_list
    // does not own its elements, so capturing it instead would leave the returned function reading
    // an array already gone.
    const QSet<int> s(rights);
    return [s](int n) { return s.contains(n); };
}

} // namespace

// Each right is tried on top of 95, which alone lights nothing: 100 gives Show, 96 gives Add and
// Copia, 97 gives Edit and Renombra, 99 gives Delete. Rights 95 and 97 are enough for the Edit
// button; 98 is asked for later, by the requirements of the operation itself.
TEST(MaestroReglas, ButtonsFollowEachRightAndTheMode)
{
    struct Caso {
        const char* nombre;
        TTableEditMode modo;
        // The array behind each list lives as long as the table it is written in, so the cases are
        // walked by reference and con copies the numbers out.
        std::initializer_list<int> derechos;
        TMaestro_Botones esperado;
    };
    // {Show, Edit, Add, Delete, Copia, Renombra}
    const Caso casos[] = {
        {"todo en mantenimiento", tem_Edit, {95, 96, 97, 98, 99, 100}, {true, true, true, true, true, true}},
        {"solo abrir", tem_Edit, {95}, {false, false, false, false, false, false}},
        {"mostrar", tem_Edit, {95, 100}, {true, false, false, false, false, false}},
        {"añadir da copiar", tem_Edit, {95, 96}, {false, false, true, false, true, false}},
        {"modificar da renombrar", tem_Edit, {95, 97}, {false, true, false, false, false, true}},
        {"borrar", tem_Edit, {95, 99}, {false, false, false, true, false, false}},
        // F4 only in maintenance; the grid itself keeps Edit and Delete out of select mode.
        {"selección", tem_SelectOne, {95, 96, 97, 98, 99, 100}, {true, true, true, true, true, false}},
    };
    const TMaestro m = mantenido();
    for (const Caso& c : casos)
        EXPECT_EQ(Maestro_Botones(m, c.modo, con(c.derechos)), c.esperado) << c.nombre;
}

TEST(MaestroReglas, AShownOnlyMasterOffersShowWhateverTheRights)
{
    TMaestro m = mantenido();
    // The class sets the ceiling and the right still decides below it: with all six rights only
    // Show remains, and with 95 alone not even that, since 100 is missing.
    m.Clase = mcl_SoloMostrar;
    const TMaestro_Botones todo = Maestro_Botones(m, tem_Edit, con({95, 96, 97, 98, 99, 100}));
    EXPECT_EQ(todo, (TMaestro_Botones{true, false, false, false, false, false}));
    EXPECT_FALSE(Maestro_Botones(m, tem_Edit, con({95})).Show);
    // Without a record form (the plain browse of a chooser) nothing opens one.
    TMaestro plano = Maestro_Basico(Global::fm_Proveedores);
    plano.Clase = mcl_SoloMostrar;
    // All six rights are granted, so the lack of buttons can only come from the master itself and
    // not from a right it misses.
    EXPECT_EQ(Maestro_Botones(plano, tem_SelectOne, con({113, 114, 115, 116, 117, 118})), TMaestro_Botones{});
    // A master that checks no right (countries) shows to anybody.
    TMaestro paises = Maestro_Basico(Global::fm_Paises);
    paises.Clase = mcl_SoloConsulta;
    // This caption is what sets the countries apart from the plain browse above, which has none.
    // The empty list of rights in the check then shows that Show needs no right here.
    paises.CaptionsFicha[0] = QStringLiteral("Mostrando pais");
    EXPECT_TRUE(Maestro_Botones(paises, tem_SelectOne, con({})).Show);
}

TEST(MaestroReglas, BrowseModesByKindOfMaster)
{
    // One master serves all the cases and only its class changes between them, so a different
    // answer comes from the class and the mode alone. A maintained master takes tem_SelectOne and
    // tem_Edit; one of mcl_SoloConsulta refuses tem_Edit.
    TMaestro m = mantenido();
    const struct {
        TMaestro_Clase clase;
        TTableEditMode modo;
        bool valido;
    } casos[] = {
        {mcl_Mantenido, tem_Show, false},       {mcl_Mantenido, tem_SelectMultiple, false},
        {mcl_Mantenido, tem_SelectOne, true},   {mcl_Mantenido, tem_Edit, true},
        {mcl_SoloMostrar, tem_Edit, true},      {mcl_SoloConsulta, tem_SelectOne, true},
        {mcl_SoloConsulta, tem_Edit, false},
    };
    for (const auto& c : casos) {
        m.Clase = c.clase;
        EXPECT_EQ(Maestro_ModoBrowseValido(m, c.modo), c.valido) << int(c.clase) << " " << int(c.modo);
    }
}

TEST(MaestroReglas, SavedOrderOnlyInMaintenanceAndLimitedToTheList)
{
    const TMaestro m = mantenido();
    // The saved number is an index counted from 0 and is brought into the list instead of being
    // refused: the last order here is 1, so 7 becomes 1 and -3 becomes 0. When selecting, the
    // saved 1 is ignored and the browse starts at 0.
    EXPECT_EQ(Maestro_OrdenInicial(m, tem_Edit, 1), 1);
    EXPECT_EQ(Maestro_OrdenInicial(m, tem_Edit, 7), 1);
    EXPECT_EQ(Maestro_OrdenInicial(m, tem_Edit, -3), 0);
    EXPECT_EQ(Maestro_OrdenInicial(m, tem_SelectOne, 1), 0);
    TMaestro sinOrden = m;
    // Without Orden the answer is 0 even in maintenance and with a saved number that would be in
    // range.
    sinOrden.Orden = nullptr;
    EXPECT_EQ(Maestro_OrdenInicial(sinOrden, tem_Edit, 1), 0);
}

TEST(MaestroReglas, TitlesAndCaptionsByMode)
{
    const TMaestro m = mantenido();
    EXPECT_EQ(Maestro_Titulo(m, tem_Show), QStringLiteral("Lista de cajones"));
    EXPECT_EQ(Maestro_Titulo(m, tem_SelectMultiple), QStringLiteral("Selección de cajones"));
    EXPECT_EQ(Maestro_Titulo(m, tem_SelectOne), QStringLiteral("Consulta de cajones"));
    EXPECT_EQ(Maestro_Titulo(m, tem_Edit), QStringLiteral("Fichero de cajones"));
    EXPECT_EQ(Maestro_CaptionFicha(m, rem_Add), QStringLiteral("Añadiendo"));
}

TEST(MaestroReglas, EachOperationNamesItsRights)
{
    // A requirement pairs a right with a flag, true on the one about others' records. The vectors
    // are compared in order, so the plain right has to come before 98.
    const TMaestro m = mantenido();
    using R = std::vector<TMaestro_Requisito>;
    EXPECT_EQ(Maestro_RequisitosFicha(m, rem_Add), (R{{96, false}}));
    EXPECT_EQ(Maestro_RequisitosFicha(m, rem_Edit), (R{{97, false}, {98, true}}));
    EXPECT_EQ(Maestro_RequisitosFicha(m, rem_Show), (R{{100, false}}));
    // Delete asks for the others' right too, as edit does.
    EXPECT_EQ(Maestro_RequisitosBorrar(m), (R{{99, false}, {98, true}}));
    EXPECT_EQ(Maestro_RequisitosCopiar(m), (R{{96, false}}));
    EXPECT_EQ(Maestro_RequisitosRenombrar(m), (R{{97, false}, {98, true}}));
    TMaestro libre = m;
    // A Permiso of -1 means the master checks no rights, so the list comes back empty instead of
    // holding numbers worked out from -1.
    libre.Permiso = -1;
    EXPECT_TRUE(Maestro_RequisitosBorrar(libre).empty());
}

// Every refusal of a new code says why, the box named by its label.
TEST(MaestroReglas, NewCodeOfTheDialogs)
{
    // Stored keys are padded with blanks to 13, so "OTRO" as typed is found only if the rule pads
    // it before asking existe. A rule that passed the bare text would accept a duplicate.
    const QSet<QString> existen = {QStringLiteral("CAJ180       "), QStringLiteral("OTRO         ")};
    const auto existe = [&](const QString& clave) { return existen.contains(clave); };
    const struct {
        const char* nuevo;
        const char* rechazo;   // "": accepted
    } casos[] = {
        {"", "«Copia» no puede quedar vacío."},
        {"   ", "«Copia» no puede quedar vacío."},
        {" CAJ200", "El código no puede empezar con un espacio en blanco"},
        {"CAJ200 ", "El código no puede terminar con un espacio en blanco"},
        {"CAJ180", "No puede ser el mismo código"},
        {"OTRO", "Ya existe el código nuevo"},
        {"ČX", "El código no admite el carácter \"Č\""},
        {"ABCDEFGHIJKLMN", "«Copia» admite como mucho 13 caracteres."},
        {"CAJ200", ""},
        {"CAJ 200", ""},
        {"ABCDEFGHIJKLM", ""},
        {"AÑO€", ""},
    };
    // The order of the checks shows in the answers. Three blanks are reported as empty, not as
    // starting with a blank, and "CAJ180" as the same code although it is among the existing ones
    // too. Thirteen characters pass and fourteen do not; a blank inside the code is accepted.
    for (const auto& c : casos)
        EXPECT_EQ(Maestro_CodigoNuevoRechazo(QString::fromUtf8(c.nuevo), QStringLiteral("CAJ180       "), 13,
                                             QStringLiteral("Copia"), existe),
                  QString::fromUtf8(c.rechazo))
            << c.nuevo;
}

TEST(MaestroReglas, LookedUpCodes)
{
    // The code is trimmed first and then filled with zeros on the left up to the width: " 42 "
    // becomes "42" and gets seven zeros to make nine. A blank text stays empty, since padding it
    // would turn "nothing typed" into a code of nine zeros.
    EXPECT_EQ(Maestro_CodigoReferencia(QStringLiteral("4"), 9, true), QStringLiteral("000000004"));
    EXPECT_EQ(Maestro_CodigoReferencia(QStringLiteral(" 42 "), 9, true), QStringLiteral("000000042"));
    EXPECT_EQ(Maestro_CodigoReferencia(QStringLiteral("000000004"), 9, true), QStringLiteral("000000004"));
    EXPECT_EQ(Maestro_CodigoReferencia(QStringLiteral("  "), 9, true), QString());
    // Letters are padded too: an old alphabetic code can no longer be found.
    EXPECT_EQ(Maestro_CodigoReferencia(QStringLiteral("HERRAJES"), 9, true), QStringLiteral("0HERRAJES"));
    // With the last argument false the width adds nothing: two letters in a field of four come
    // back as they are.
    EXPECT_EQ(Maestro_CodigoReferencia(QStringLiteral("AC"), 4, false), QStringLiteral("AC"));
}

TEST(MaestroReglas, NumbersAsTyped)
{
    // The dot groups thousands and the comma marks the decimals, so "1.234,5" is 1234.5. Blanks
    // are dropped even between digits, and an empty text counts as a valid 0. A second comma or a
    // letter refuses the whole text; no leading part of it is used.
    const struct {
        const char* texto;
        bool ok;
        double valor;
    } casos[] = {{"", true, 0},          {"200", true, 200},    {"1.234,5", true, 1234.5}, {"0,300", true, 0.3},
                 {" 9 999 ", true, 9999}, {"-1", true, -1},     {"12a", false, 0},        {"1,2,3", false, 0}};
    for (const auto& c : casos) {
        // No case expects -99, so a text accepted without its value being written would be
        // noticed. After a refusal the content of v is not looked at.
        double v = -99;
        EXPECT_EQ(Maestro_LeeNumero(QString::fromUtf8(c.texto), v), c.ok) << c.texto;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.valor) << c.texto;
        }
    }
    // The second argument is the most decimals shown, not a fixed number: 0.3 with 3 gives "0,3"
    // and 30 gives "30", without trailing zeros or comma.
    EXPECT_EQ(Maestro_TextoNumero(0.3, 3), QStringLiteral("0,3"));
    EXPECT_EQ(Maestro_TextoNumero(30, 3), QStringLiteral("30"));
    EXPECT_EQ(Maestro_TextoNumero(180, 0), QStringLiteral("180"));
}

TEST(MaestroReglas, FinishMarks)
{
    // The mark is two characters wide in each case, with V in the first place and B in the second.
    // A missing one leaves its blank, so " B" must not be trimmed.
    EXPECT_EQ(Maestro_VBStr(false, false), QStringLiteral("  "));
    EXPECT_EQ(Maestro_VBStr(true, false), QStringLiteral("V "));
    EXPECT_EQ(Maestro_VBStr(false, true), QStringLiteral(" B"));
    EXPECT_EQ(Maestro_VBStr(true, true), QStringLiteral("VB"));
}

TEST(MaestroReglas, EveryChooserHasItsMaster)
{
    for (int i = 0; i < Global::fm_Cuantos; ++i) {
        const TMaestro& m = Maestro_Basico(Global::TFicheroMaestro(i));
        // Masters are reached by their number, so an entry out of its place in the list would give
        // itself away here.
        EXPECT_EQ(m.Fichero, i);
        EXPECT_FALSE(m.Nombre.isEmpty()) << i;
        EXPECT_TRUE(m.Tabla && m.Gemela && m.DS) << i;
        EXPECT_TRUE(m.Titulos[3].startsWith(QStringLiteral("Fichero de "))) << i;
    }
    // The kinds the copy and change-code dialogs serve, and no other.
    for (auto t : {Datos::dateAccesorio, Datos::datePanel, Datos::dateCajon, Datos::dateBarrotillo,
                   Datos::dateEstructura})
        ASSERT_NE(Maestro_DeTipo(t), nullptr) << int(t);
    // A kind without a master gives a null pointer, not a default one, so the caller has to look
    // before using it. The loop above stops at a null for the same reason: the lines below read
    // through the pointer.
    EXPECT_EQ(Maestro_DeTipo(Datos::dateUnknow), nullptr);
    EXPECT_EQ(Maestro_DeTipo(Datos::datePerfil), nullptr);
    // Structures have codes of 15, not the 13 used for panels and boxes in these tests, so the
    // width has to be taken from the master and not assumed.
    EXPECT_EQ(Maestro_DeTipo(Datos::dateEstructura)->Ancho, 15);
    EXPECT_EQ(Maestro_DeTipo(Datos::datePanel)->CaptionRenombra, QStringLiteral("Renombrar panel"));
    EXPECT_EQ(Maestro_DeTipo(Datos::dateCajon)->Detalle, nullptr);
}

TEST(MaestroReglas, TheRowsGridByModeSavedKeyAndCostsRight)
{
    struct Caso {
        const char* nombre;
        TRecordEditMode modo;
        bool clave, costes;
        TMaestro_EstadoFilas esperado;   // {Enlazada, Editable, Show, Edit, Add, Delete, Costes}
    };
    // The saved key matters while adding: until the record's key is stored the rows have nothing
    // to hang from, so the grid is not linked and Edit, Add and Delete stay off. Costes follows
    // its own argument in each case, whatever the mode.
    const Caso casos[] = {
        {"añadiendo, clave sin guardar", rem_Add, false, true, {false, true, true, false, false, false, true}},
        {"añadiendo, clave guardada", rem_Add, true, true, {true, true, true, true, true, true, true}},
        {"modificando", rem_Edit, true, false, {true, true, true, true, true, true, false}},
        {"mostrando", rem_Show, true, true, {true, false, true, false, false, false, true}},
        {"mostrando sin costes", rem_Show, true, false, {true, false, true, false, false, false, false}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Maestro_EstadoFilas(c.modo, c.clave, c.costes), c.esperado) << c.nombre;
}

TEST(MaestroReglas, RowRightsAndModes)
{
    using R = std::vector<TMaestro_Requisito>;
    // Panels' rows: the panel's edit right (91) to add or change, its show right (94) to show.
    TMaestro paneles = Maestro_Basico(Global::fm_Paneles);
    TMaestro_Filas f;
    // Derechos is what makes the rows ask for the master's rights; the rows description left at
    // its defaults, used for the glazing bars below, asks for none. Adding a row asks for the edit
    // right, because it changes a panel that already exists.
    f.Derechos = true;
    paneles.Filas = {f};
    EXPECT_EQ(Maestro_RequisitosFila(paneles, rem_Add), (R{{91, false}}));
    EXPECT_EQ(Maestro_RequisitosFila(paneles, rem_Edit), (R{{91, false}}));
    EXPECT_EQ(Maestro_RequisitosFila(paneles, rem_Show), (R{{94, false}}));
    // Glazing bars' rows check no right of their own.
    TMaestro barrotillos = Maestro_Basico(Global::fm_Barrotillos);
    barrotillos.Filas = {TMaestro_Filas{}};
    for (TRecordEditMode m : {rem_Add, rem_Edit, rem_Show})
        EXPECT_TRUE(Maestro_RequisitosFila(barrotillos, m).empty()) << int(m);
    // A record form that shows opens its rows only to show.
    EXPECT_TRUE(Maestro_ModoFilaValido(rem_Show, rem_Show));
    // The first argument is the mode of the record form and the second that of the row. A form
    // that is adding or changing may open its rows in either of those two modes.
    EXPECT_FALSE(Maestro_ModoFilaValido(rem_Show, rem_Add));
    EXPECT_FALSE(Maestro_ModoFilaValido(rem_Show, rem_Edit));
    EXPECT_TRUE(Maestro_ModoFilaValido(rem_Edit, rem_Add));
    EXPECT_TRUE(Maestro_ModoFilaValido(rem_Add, rem_Edit));
    // The rows' key: the code trimmed and padded with blanks to 13.
    EXPECT_EQ(Maestro_ClaveFilas(QStringLiteral(" PAN24 ")), QStringLiteral("PAN24        "));
}

TEST(MaestroReglas, StateColoursCountAnythingOutsideOneToFourAsNone)
{
    const TMaestro_Colores ninguno = Maestro_ColoresEstado(0, false);
    for (int e : {-1, 5, 9, 127})
        EXPECT_EQ(Maestro_ColoresEstado(e, false), ninguno) << e;
    // The fallback to state 0 has to hold with the second argument on as well. That argument
    // alters the look of a state, as state 3 shows below, so the check without it would not cover
    // this.
    EXPECT_EQ(Maestro_ColoresEstado(5, true), Maestro_ColoresEstado(0, true));
    // Each state of 1 to 4 has its own look; "Desaparecido" is struck out.
    for (int e = 1; e <= 4; ++e)
        EXPECT_NE(Maestro_ColoresEstado(e, false), ninguno) << e;
    EXPECT_TRUE(Maestro_ColoresEstado(1, false).Estilo & Global::fsStrikeOut);
    EXPECT_NE(Maestro_ColoresEstado(3, false), Maestro_ColoresEstado(3, true));
}

TEST(MaestroReglas, StampTimeInTheStatusLine)
{
    // A stamp is fourteen digits, from the year down to the seconds, and is shown with the day
    // first. The text starts with a blank that separates it in the line, and that blank is all
    // that is left when there is no stamp.
    const struct {
        const char* sello;
        const char* texto;
    } casos[] = {
        {"20261201090000", " 01/12/2026 09:00:00"},
        {"20270315235959", " 15/03/2027 23:59:59"},
        {"", " "},
        {"              ", " "},   // an unstamped row: its field holds blanks
    };
    for (const auto& c : casos)
        EXPECT_EQ(Maestro_TextoCuando(QLatin1String(c.sello)), QLatin1String(c.texto)) << c.sello;
}

TEST(MaestroReglas, UserButtonsByTheirOwnRule)
{
    // A button without Habilitado is enabled in any mode and for any user; here it passes while
    // selecting and with no rights at all.
    TMaestro_BotonUsuario siempre{.Boton = 0, .Nombre = "F2", .Glifo = "MODE", .Hint = "", .Pulsado = [] {}};
    TMaestro_BotonUsuario copia = siempre;
    // A rule of its own receives both the mode and the rights, and this one needs the two
    // together. Rights 84 and 86 do not stand in for 85, nor does 85 help outside tem_Edit.
    copia.Habilitado = [](TTableEditMode modo, const std::function<bool(int)>& permiso) {
        return modo == tem_Edit && permiso(85);
    };
    EXPECT_TRUE(Maestro_BotonUsuarioHabilitado(siempre, tem_SelectOne, con({})));
    EXPECT_TRUE(Maestro_BotonUsuarioHabilitado(copia, tem_Edit, con({85})));
    EXPECT_FALSE(Maestro_BotonUsuarioHabilitado(copia, tem_Edit, con({84, 86})));
    EXPECT_FALSE(Maestro_BotonUsuarioHabilitado(copia, tem_SelectOne, con({85})));
}
