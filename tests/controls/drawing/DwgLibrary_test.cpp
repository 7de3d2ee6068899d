// The drawing library: start and its failures, the state checks of every
// entry point, the callbacks' messages, the DXF reader and the vectorizer.
#include "DwgTest_helpers.h"

#include "graphics/Opendwgd_DxfModel.h"
#include "foundation/general/General_Paths.h"
#include "platform/base/Exceptions.h"

#include <QDir>
#include <QRandomGenerator>

#include <cmath>
#include <cstring>

using namespace dwgtest;
using namespace Opendwgd;

namespace {

// Recorded drawing callbacks, in viewport pixels.
struct Recorder {
    std::vector<int> colors;
    std::vector<std::pair<TAdPoint, TAdPoint>> lines; // segments drawn
    std::vector<std::vector<TAdPoint>> polys;
    // Where the pen stands. recLine takes it as the start of the segment and then moves it to the
    // end, so one move followed by several lines records a joined path.
    TAdPoint pen;
    void clear() { *this = Recorder(); }
};
// The callbacks are plain function pointers and cannot carry a test object, so they share this
// one. A test that draws twice clears it in between to count a single drawing.
Recorder rec;

void recPen(int c, void*) { rec.colors.push_back(c); }
void recMove(double x, double y, void*) { rec.pen = {x, y}; }
void recLine(double x, double y, void*)
{
    rec.lines.push_back({rec.pen, {x, y}});
    rec.pen = {x, y};
}
void recPoly(int first, int last, const TAdPoint* pts, void*)
{
    // last is inclusive, hence the + 1: first 0 and last 3 copy four points. The points are
    // copied, so the record does not depend on the caller's array.
    rec.polys.emplace_back(pts + first, pts + last + 1);
}

class DwgLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A test may find the library started, or marked as failed by a former start. Finish takes
        // it back to the state in which the next start really tries.
        DwgDraw::DwgLibraryFinish();
        SetFault(afNone);
        rec.clear();
    }
    void TearDown() override
    {
        // The fault is cleared first and the library closed afterwards, so that neither a
        // simulated failure nor the program folder reaches the next test.
        SetFault(afNone);
        DwgDraw::DwgLibraryFinish();
        General::Folder_SetExe(QString());
    }
    // Starts the library with the recording callbacks in place of the surface's.
    void startRecording()
    {
        // The order matters: the start comes first and the recording functions replace the ones in
        // force after it.
        DwgDraw::DwgLibraryStart();
        ASSERT_TRUE(DwgDraw::DwgLibraryStarted());
        adSetAd3PenColorFn(&recPen);
        adSetAd3MoveToFn(&recMove);
        adSetAd3LineToFn(&recLine);
        adSetAd3PaintPolyFn(&recPoly);
    }
    TAdHandle load(const std::string& dxf, const QString& name = QStringLiteral("d.dxf"))
    {
        // The drawing goes to a file in the temporary folder and is read back from there. Loading
        // again under the same name overwrites that file, so tests that use several drawings pass
        // a name.
        return adLoadFile(writeFile(dir, name, dxf), 1);
    }
    // Draws with a view of the given size centred on target into viewport 0..vw x 0..vh.
    void draw(TAdHandle h, double tx, double ty, double w, double hh, int vw, int vh, double dirZ = 1,
              double upX = 0, double upY = 1)
    {
        TAdView view;
        TAdViewport vp{0, 0, vw, vh};
        TAdTransform xf;
        // The call fills in view, viewport and transform; the view fields set below replace its
        // values. The transform has to be made after the last of these changes, or the drawing
        // would use the old view.
        ASSERT_EQ(adInitVectorize(h, &view, &vp, &xf), 1);
        view.direction[2] = dirZ;
        view.target[0] = tx;
        view.target[1] = ty;
        view.up[0] = upX;
        view.up[1] = upY;
        view.width = w;
        view.height = hh;
        adMakeViewTransform(h, &view, &vp, &xf);
        // The recorded callbacks are called in here, so rec is complete when draw returns.
        adDrawDrawing(h);
        adTerminateVectorize(h);
    }
    QTemporaryDir dir;
};

// The tolerance holds for each axis by itself. The default of 0.01 is a hundredth of a pixel when
// the points are recorded ones.
bool near(TAdPoint a, double x, double y, double tol = 0.01) { return std::fabs(a.x - x) <= tol && std::fabs(a.y - y) <= tol; }

} // namespace

TEST_F(DwgLibrary, StartFailuresRaiseOnceWithTheirMessages)
{
    // Program folder and roots lie in the empty temporary folder, so none of the four candidates
    // exists and the message must list them all as missing.
    General::Folder_SetExe(dir.path());
    General::Path_SetRoots(dir.filePath(QStringLiteral("drives")), dir.filePath(QStringLiteral("shares")));
    const QStringList candidates = DwgDraw::DwgDataFileCandidates();
    ASSERT_EQ(candidates.size(), 4);
    const QString crlf = QStringLiteral("\r\n");
    // The file name between the quotes is empty because no candidate was found to be used.
    QString ad2Message = QStringLiteral("No se ha podido inicializar la librería vectorial desde el fichero: \"\"") + crlf;
    for (const QString& c : candidates)
        ad2Message += QStringLiteral("(\"") + c + QStringLiteral("\" no existe)") + crlf;
    ad2Message += QStringLiteral("Error: ") + adErrorStr(adeDataFile);
    const struct {
        TAdFault fault;
        QString message;
    } cases[] = {
        {afLoad, QStringLiteral("No se pudo cargar la librería vectorial 'OPENDWG.DLL'")},
        {afInitAd2, ad2Message},
        {afInitAd3, QStringLiteral("No se pudo inicializar la librería vectorial")},
    };
    for (const auto& c : cases) {
        // Without this the second and third rows would meet a library that has failed already, and
        // its start does nothing and raises nothing.
        DwgDraw::DwgLibraryFinish();
        SetFault(c.fault);
        try {
            DwgDraw::DwgLibraryStart();
            ADD_FAILURE() << "no exception for fault " << c.fault;
        } catch (const talvex::EMessageAbort& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        // Later starts (a surface, a control) do nothing and raise nothing.
        SetFault(afNone);
        EXPECT_NO_THROW(DwgDraw::DwgLibraryStart());
        EXPECT_FALSE(DwgDraw::DwgLibraryStarted());
        DialogScope dialogs;
        DwgDraw::TDwgsSurface surface;
        // The file is a good drawing, so the count of 0 comes from the library not being started
        // and not from the data.
        surface.DwgsAdd(writeFile(dir, QStringLiteral("r.dxf"), Dxf().rect(0, 0, 10, 10).text()));
        EXPECT_EQ(surface.DwgsCount(), 0);
        // The same file through the low-level call: a null handle, with the reason kept in
        // adLastLoadError.
        EXPECT_EQ(adLoadFile(dir.filePath(QStringLiteral("r.dxf")), 1), nullptr);
        EXPECT_EQ(adLastLoadError(), adeNotStarted);
    }
}

TEST_F(DwgLibrary, DataFileFromTheProgramFolderComesFirst)
{
    General::Folder_SetExe(dir.path());
    General::Path_SetRoots(dir.filePath(QStringLiteral("drives")), dir.filePath(QStringLiteral("shares")));
    const QStringList candidates = DwgDraw::DwgDataFileCandidates();
    QDir().mkpath(QFileInfo(candidates[3]).absolutePath());
    // Opening for writing creates the two files, which are left empty. That is enough, since the
    // message tells only whether they exist.
    for (const QString& c : {candidates[0], candidates[3]}) {
        QFile f(c);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The failure is wanted for its message, which is where the chosen file and the state of every
    // candidate can be read.
    SetFault(afInitAd2);
    try {
        DwgDraw::DwgLibraryStart();
        FAIL();
    } catch (const talvex::EMessageAbort& e) {
        const QStringList lines = e.message().split(QStringLiteral("\r\n"));
        // One line for the chosen file, four for the candidates and one for the error make six.
        // Candidate n is therefore on line n + 1.
        ASSERT_EQ(lines.size(), 6);
        // Both the first and the last candidate exist, and the first one is taken.
        EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\"") + candidates[0] + QStringLiteral("\"")));
        EXPECT_EQ(lines[1], QStringLiteral("(\"") + candidates[0] + QStringLiteral("\" existe)"));
        EXPECT_EQ(lines[2], QStringLiteral("(\"") + candidates[1] + QStringLiteral("\" no existe)"));
        EXPECT_EQ(lines[4], QStringLiteral("(\"") + candidates[3] + QStringLiteral("\" existe)"));
    }
}

TEST_F(DwgLibrary, EntryPointsFailCleanlyWhenNotStarted)
{
    const QString file = writeFile(dir, QStringLiteral("r.dxf"), Dxf().rect(0, 0, 10, 10).text());
    EXPECT_EQ(adLoadFile(file, 1), nullptr);
    EXPECT_EQ(adLastLoadError(), adeNotStarted);
    std::int16_t err = 0;
    // Initialising the parts directly is refused with 0 here, and it does no lasting harm:
    // DwgLibraryStart works a few lines below.
    EXPECT_EQ(adInitAd2(QString(), 0, &err), 0);
    EXPECT_EQ(adInitAd3(), 0);

    // A handle from a library that was closed in between is refused.
    DwgDraw::DwgLibraryStart();
    TAdHandle h = adLoadFile(file, 1);
    ASSERT_NE(h, nullptr);
    // The handle is now older than the library's last close. From here each call must notice that
    // by itself, because the caller still holds a pointer that is not null.
    DwgDraw::DwgLibraryFinish();
    TAdView view;
    TAdViewport vp{0, 0, 10, 10};
    TAdTransform xf;
    EXPECT_EQ(adInitVectorize(h, &view, &vp, &xf), 0);
    EXPECT_EQ(adHeaderPointer(h), nullptr);
    // Starting from -1 shows that the zeros are written by the call and are not left over.
    double w = -1, hh = -1;
    adRawExtentsSizes(h, &w, &hh);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(hh, 0);
    // Neither call returns a value; the check is that both come back when given a dead handle.
    adDrawDrawing(h);
    adCloseFile(h);
    // The restart matters: the old handle must stay refused even though the library is running
    // again.
    DwgDraw::DwgLibraryStart();
    EXPECT_EQ(adHeaderPointer(h), nullptr) << "handles are not reused";
}

TEST_F(DwgLibrary, CriticalErrorAndWarningMessages)
{
    DialogScope dialogs;
    // Of the known codes, 3 (disk full) is the one that asks: OK gives 1, to retry, and cancel
    // gives 0. The others give 0 whatever is pressed, and codes outside the list give 1.
    const struct {
        std::int16_t code;
        QString message;
        int answer;
        std::int16_t result;
    } cases[] = {
        {1, QStringLiteral("Error crítico AD2 de lectura"), talvex::mrOk, 0},
        {2, QStringLiteral("Error crítico AD2 de memoria"), talvex::mrOk, 0},
        {3, QStringLiteral("Error crítico AD2 por disco lleno. ¿ Quiere reintentar la operación ?"), talvex::mrOk, 1},
        {3, QStringLiteral("Error crítico AD2 por disco lleno. ¿ Quiere reintentar la operación ?"), talvex::mrCancel, 0},
        {4, QStringLiteral("Error crítico AD2 de escritura"), talvex::mrOk, 0},
        {5, QStringLiteral("Error crítico AD2 de buffer overrun"), talvex::mrOk, 0},
        {6, QStringLiteral("Error crítico AD2 de datos incorrectos"), talvex::mrOk, 0},
        {0, QStringLiteral("Error crítico AD2 desconocido: 0"), talvex::mrOk, 1},
        {-7, QStringLiteral("Error crítico AD2 desconocido: -7"), talvex::mrOk, 1},
    };
    for (const auto& c : cases) {
        // The runner collects messages over the whole test, so they are emptied before each row
        // for the comparison with a single one.
        dialogs.runner->messages.clear();
        // The answer is set beforehand, because the box is closed by the runner while
        // OnAd2CriticalError waits for it.
        dialogs.runner->answer = c.answer;
        EXPECT_EQ(DwgDraw::OnAd2CriticalError(c.code), c.result) << c.code;
        EXPECT_EQ(dialogs.runner->messages, QStringList{c.message});
    }
    dialogs.runner->messages.clear();
    // These two return nothing. They are called one after the other, so the list checks their
    // order as well as their words.
    DwgDraw::OnAd2Warning(42);
    DwgDraw::OnAd3BadXref("PLANTA");
    EXPECT_EQ(dialogs.runner->messages, (QStringList{QStringLiteral("Advertencia AD2 desconocida: 42"),
                                                     QStringLiteral("Error, no encontrada referencia externa: PLANTA")}));
}

TEST_F(DwgLibrary, ShapeFileIsFoundBesideTheDrawingAndTheResultIsBounded)
{
    DwgDraw::DwgLibraryStart();
    const QString drawing = writeFile(dir, QStringLiteral("perfil.dxf"), Dxf().rect(0, 0, 10, 10).text());
    writeFile(dir, QStringLiteral("romans.shx"), std::string("shape"));
    DwgDraw::TDwgsSurface surface;
    surface.DwgsAdd(drawing);
    ASSERT_EQ(surface.DwgsCount(), 1);
    // The callback gets just the font's path, so the drawing it belongs to is passed through
    // DwgCurrent: a surface and an index in it. It must be emptied again, since it points to an
    // object of this test.
    DwgDraw::DwgCurrent() = {&surface, 0};
    char result[300];
    // The path asked for does not exist. Its file name, "romans.shx", is looked for in the folder
    // of the current drawing, and that path is the answer.
    DwgDraw::OnAd2ExamineShapeFile("Z:\\no\\existe\\romans.shx", result, sizeof result);
    DwgDraw::DwgCurrent() = {};
    EXPECT_EQ(QString::fromLatin1(result), dir.filePath(QStringLiteral("romans.shx")));

    // A name longer than the buffer: cut, terminated, nothing written past it.
    const std::string longName(1000, 'x');
    // The callback is told 16 while the array holds 20. The last four are a guard: 15 characters
    // and the terminator fill places 0 to 15, and place 16 must still hold the '#'.
    char small[20];
    std::memset(small, '#', sizeof small);
    DwgDraw::OnAd2ExamineShapeFile(longName.c_str(), small, 16);
    EXPECT_EQ(std::strlen(small), 15u);
    EXPECT_EQ(small[16], '#');

    // A drawing naming a font file longer than any buffer still loads.
    const std::string style = "0\nTABLE\n2\nSTYLE\n0\nSTYLE\n2\nLARGO\n70\n0\n40\n0\n41\n1\n3\n" + std::string(900, 'f')
        + ".shx\n0\nENDTAB\n";
    // The style table names a font of 900 letters plus ".shx". The load has to pass such a name
    // through the font lookup and still add the drawing.
    surface.DwgsAdd(writeFile(dir, QStringLiteral("largo.dxf"), Dxf().rect(0, 0, 5, 5).text("", style)));
    EXPECT_EQ(surface.DwgsCount(), 2);
}

TEST_F(DwgLibrary, MissingExternalReferenceIsReported)
{
    DialogScope dialogs;
    DwgDraw::DwgLibraryStart();
    // The file that the ALZADO block refers to. Because it exists, that reference must stay out of
    // the messages.
    writeFile(dir, QStringLiteral("existe.dxf"), Dxf().rect(0, 0, 1, 1).text());
    Dxf blocks;
    // In DXF, bit 4 of group 70 marks a block as an external reference and group 1 holds its path.
    // PLANTA has the bit and a path that does not exist.
    blocks.g(0, "BLOCK").g(8, "0").g(2, "PLANTA").g(1, "Z:\\planos\\planta.dwg").gi(70, 4).g(10, 0.0).g(20, 0.0).g(0, "ENDBLK");
    blocks.g(0, "BLOCK").g(8, "0").g(2, "ALZADO").gi(70, 4).g(1, dir.filePath(QStringLiteral("existe.dxf")).toStdString())
        .g(10, 0.0).g(20, 0.0).g(0, "ENDBLK");
    // LOCAL names a missing file too, but its 70 is 0. It is an ordinary block, so the path is not
    // looked at.
    blocks.g(0, "BLOCK").g(8, "0").g(2, "LOCAL").gi(70, 0).g(1, "Z:\\otro.dwg").g(10, 0.0).g(20, 0.0).g(0, "ENDBLK");
    TAdHandle h = load(Dxf().rect(0, 0, 5, 5).text("", "", blocks.body));
    // A missing reference is reported and the rest of the drawing still loads.
    EXPECT_NE(h, nullptr);
    EXPECT_EQ(dialogs.runner->messages, QStringList{QStringLiteral("Error, no encontrada referencia externa: PLANTA")});
}

TEST_F(DwgLibrary, ExtentsAndTheViewTransform)
{
    startRecording();
    TAdHandle h = load(Dxf().rect(10, 20, 110, 70).text());
    ASSERT_NE(h, nullptr);
    double w = 0, hh = 0;
    adRawExtentsSizes(h, &w, &hh);
    EXPECT_DOUBLE_EQ(w, 100);
    EXPECT_DOUBLE_EQ(hh, 50);
    TAdView view;
    adZoomExtents(h, &view);
    // The middle of the rectangle: (10 + 110) / 2 = 60 and (20 + 70) / 2 = 45.
    EXPECT_DOUBLE_EQ(view.target[0], 60);
    EXPECT_DOUBLE_EQ(view.target[1], 45);

    // The drawing fills a 200 x 100 viewport, y upwards.
    draw(h, 60, 45, 100, 50, 200, 100);
    ASSERT_EQ(rec.lines.size(), 4u);
    // 100 units over 200 pixels is a scale of 2. The corner (10, 20) lies 50 left of and 25 below
    // the target, so it lands at 100 - 100 = 0 and 50 - 50 = 0.
    EXPECT_TRUE(near(rec.lines[0].first, 0, 0));
    EXPECT_TRUE(near(rec.lines[0].second, 200, 0));
    EXPECT_TRUE(near(rec.lines[1].second, 200, 100));

    // Direction (0, 0, -1) mirrors: right = up x direction points to -x.
    rec.clear();
    draw(h, 60, 45, 100, 50, 200, 100, -1);
    // Compared with the first drawing, x is turned over (0 becomes 200 and 200 becomes 0) while y
    // stays.
    EXPECT_TRUE(near(rec.lines[0].first, 200, 0));
    EXPECT_TRUE(near(rec.lines[0].second, 0, 0));

    // Up (-1, 0): a quarter turn; (10, 20) goes to the bottom right.
    rec.clear();
    draw(h, 60, 45, 50, 100, 100, 200, 1, -1, 0);
    // Right is now +y and up is -x. The corner (10, 20) is 25 short of the target in y, giving 50
    // - 50 = 0 across, and 50 short in x, giving 100 + 100 = 200 upwards.
    EXPECT_TRUE(near(rec.lines[0].first, 0, 200));
    EXPECT_TRUE(near(rec.lines[0].second, 0, 0));
}

TEST_F(DwgLibrary, BulgesArcsCirclesAndEllipsesMeasureTheirCurves)
{
    startRecording();
    Dxf d;
    // A half circle from (0, 0) to (20, 0) bulging downwards to y = -10.
    d.ent("LWPOLYLINE").gi(90, 2).gi(70, 0).g(10, 0.0).g(20, 0.0).g(42, 1.0).g(10, 20.0).g(20, 0.0);
    TAdHandle h = load(d.text());
    ASSERT_NE(h, nullptr);
    TAdView v;
    double w = 0, hh = 0;
    adRawExtentsSizes(h, &w, &hh);
    adZoomExtents(h, &v);
    // A bulge of 1 is a half circle over a chord of 20, so its radius is 10. The two vertices
    // alone would give a height of 0; the 10 and the centre at -5 come from measuring the curve.
    EXPECT_NEAR(w, 20, 1e-6);
    EXPECT_NEAR(hh, 10, 0.01);
    EXPECT_NEAR(v.target[1], -5, 0.01);

    // Width, height and centre are those of the curve, not of its end points. The arc from 270 to
    // 90 passes through 0 and spans x 0 to 10 and y -10 to 10: 10 by 20 around (5, 0). The
    // mirrored arc has extrusion (0, 0, -1), which turns x over: 5 to 15 becomes -15 to -5, with
    // its middle at -10.
    const struct {
        const char* what;
        Dxf dxf;
        double w, h, cx, cy;
    } cases[] = {
        {"circle", Dxf().ent("CIRCLE").g(10, 50.0).g(20, 50.0).g(40, 25.0), 50, 50, 50, 50},
        {"arc 0-90", Dxf().ent("ARC").g(10, 0.0).g(20, 0.0).g(40, 10.0).g(50, 0.0).g(51, 90.0), 10, 10, 5, 5},
        {"arc 270-90", Dxf().ent("ARC").g(10, 0.0).g(20, 0.0).g(40, 10.0).g(50, 270.0).g(51, 90.0), 10, 20, 5, 0},
        {"mirrored arc", Dxf().ent("ARC").g(10, 5.0).g(20, 0.0).g(40, 10.0).g(50, 0.0).g(51, 90.0).g(210, 0.0).g(220, 0.0).g(230, -1.0),
         10, 10, -10, 5},
        {"ellipse", Dxf().ent("ELLIPSE").g(10, 0.0).g(20, 0.0).g(11, 30.0).g(21, 0.0).g(40, 0.5).g(41, 0.0).g(42, 6.283185307179586),
         60, 30, 0, 0},
    };
    for (const auto& c : cases) {
        TAdHandle hc = load(c.dxf.text(), QStringLiteral("c.dxf"));
        ASSERT_NE(hc, nullptr) << c.what;
        adRawExtentsSizes(hc, &w, &hh);
        adZoomExtents(hc, &v);
        EXPECT_NEAR(w, c.w, 0.01) << c.what;
        EXPECT_NEAR(hh, c.h, 0.01) << c.what;
        EXPECT_NEAR(v.target[0], c.cx, 0.01) << c.what;
        EXPECT_NEAR(v.target[1], c.cy, 0.01) << c.what;
        // Every row writes "c.dxf" again, so the handle is closed before the next drawing takes
        // the file's place.
        adCloseFile(hc);
    }
}

TEST_F(DwgLibrary, BlocksInsertsLayersAndColours)
{
    startRecording();
    // In a DXF layer table a negative colour means the layer is off, as with -3, and bit 1 of
    // group 70 means it is frozen. Neither layer may draw anything.
    const std::string tables = "0\nTABLE\n2\nLAYER\n"
                               "0\nLAYER\n2\nROJO\n70\n0\n62\n1\n"
                               "0\nLAYER\n2\nAPAGADA\n70\n0\n62\n-3\n"
                               "0\nLAYER\n2\nCONGELADA\n70\n1\n62\n4\n"
                               "0\nENDTAB\n";
    // Block PIEZA: a BYBLOCK line (0,0)-(10,0) and a BYLAYER line on layer 0.
    Dxf block;
    block.g(0, "BLOCK").g(8, "0").g(2, "PIEZA").gi(70, 0).g(10, 0.0).g(20, 0.0).g(30, 0.0);
    // Colour 0 is BYBLOCK and takes the colour of the insert; 256 is BYLAYER. Layer 0 inside a
    // block stands for the layer of the insert.
    block.line(0, 0, 10, 0, "0", 0).line(0, 0, 0, 5, "0", 256);
    block.g(0, "ENDBLK").g(8, "0");
    Dxf d;
    d.line(0, 0, 1, 0, "ROJO");              // layer colour 1
    d.line(0, 0, 1, 0, "ROJO", 3);           // own colour 3
    d.line(0, 0, 1, 0, "APAGADA");           // off: not drawn
    d.line(0, 0, 1, 0, "CONGELADA");         // frozen: not drawn
    d.line(0, 0, 1, 0, "DESCONOCIDA");       // unknown layer: 7
    // Insert at (100, 100), 90 degrees, scale 2, colour 5, on layer ROJO.
    d.ent("INSERT", "ROJO", 5).g(2, "PIEZA").g(10, 100.0).g(20, 100.0).g(41, 2.0).g(42, 2.0).g(50, 90.0);
    TAdHandle h = load(d.text("", tables, block.body));
    ASSERT_NE(h, nullptr);
    // 100 units over 100 pixels, centred on (50, 50): drawing coordinates and pixels are the same
    // numbers, which keeps the checks below readable.
    draw(h, 50, 50, 100, 100, 100, 100);
    // The first three are the visible top lines: layer colour, own colour, unknown layer. The
    // insert adds 5, its own colour for the BYBLOCK line, and 1, the colour of ROJO for the line
    // on layer 0.
    EXPECT_EQ(rec.colors, (std::vector<int>{1, 3, 7, 5, 1}));
    // The block's line (0,0)-(10,0) lands on (100,100)-(100,120): pixels (100,100)-(100,120).
    ASSERT_EQ(rec.lines.size(), 5u);
    EXPECT_TRUE(near(rec.lines[3].first, 100, 100, 1e-6));
    // Scale 2 makes (10, 0) into (20, 0), the quarter turn into (0, 20), and the insertion point
    // into (100, 120). That is beyond the 100-pixel viewport and is still passed on as it is.
    EXPECT_TRUE(near(rec.lines[3].second, 100, 120, 1e-6));
    // (0,0)-(0,5) becomes (100,100)-(90,100).
    EXPECT_TRUE(near(rec.lines[4].second, 90, 100, 1e-6));

    // A mirrored insert (x scale -1) and nested blocks resolve too.
    Dxf nested;
    nested.g(0, "BLOCK").g(8, "0").g(2, "PIEZA").gi(70, 0).g(10, 0.0).g(20, 0.0);
    nested.line(0, 0, 10, 0);
    nested.g(0, "ENDBLK");
    nested.g(0, "BLOCK").g(8, "0").g(2, "DOBLE").gi(70, 0).g(10, 0.0).g(20, 0.0);
    // DOBLE holds a mirrored PIEZA: the line from 0 to 10 becomes 0 to -10 inside it.
    nested.ent("INSERT").g(2, "PIEZA").g(10, 0.0).g(20, 0.0).g(41, -1.0).g(42, 1.0);
    nested.g(0, "ENDBLK");
    Dxf top;
    top.ent("INSERT").g(2, "DOBLE").g(10, 50.0).g(20, 0.0);
    TAdHandle h2 = load(top.text("", "", nested.body), QStringLiteral("n.dxf"));
    ASSERT_NE(h2, nullptr);
    TAdView v;
    adZoomExtents(h2, &v);
    // DOBLE is inserted at x = 50, so the line runs from 40 to 50: its middle is 45 and its width
    // 10. A lost mirror would put the middle at 55.
    EXPECT_DOUBLE_EQ(v.target[0], 45);
    EXPECT_DOUBLE_EQ(v.width, 10);
}

TEST_F(DwgLibrary, FillsFollowTheHeaderFillMode)
{
    startRecording();
    Dxf d;
    d.solid(0, 0, 10, 10, 2);
    TAdHandle h = load(d.text());
    ASSERT_NE(h, nullptr);
    ASSERT_NE(adHeaderPointer(h), nullptr);
    // The drawing has no header section, so 1, filled, is what applies when nothing is said.
    EXPECT_EQ(adHeaderPointer(h)->fillmode, 1);
    draw(h, 5, 5, 10, 10, 100, 100);
    ASSERT_EQ(rec.polys.size(), 1u);
    EXPECT_EQ(rec.lines.size(), 4u); // and its outline
    rec.clear();
    // The header is changed in the loaded drawing. The next draw follows it without a new load:
    // the fill goes and the four outline segments stay.
    adHeaderPointer(h)->fillmode = 0;
    draw(h, 5, 5, 10, 10, 100, 100);
    EXPECT_TRUE(rec.polys.empty());
    EXPECT_EQ(rec.lines.size(), 4u);

    // $FILLMODE 0 in the drawing's header is the starting value.
    TAdHandle h0 = load(d.text("9\n$FILLMODE\n70\n0\n"), QStringLiteral("f0.dxf"));
    ASSERT_NE(h0, nullptr);
    // The 0 from the file replaces the default of 1 that the first drawing showed.
    EXPECT_EQ(adHeaderPointer(h0)->fillmode, 0);
}

TEST_F(DwgLibrary, DwgFilesAreRecognisedAndRefused)
{
    startRecording();
    // The name says DXF and the content starts with the version mark of a DWG file. The refusal
    // rests on the content, so a renamed file gets the message about its format and not one about
    // bad data.
    QByteArray dwg("AC1015");
    dwg.append(QByteArray(200, '\x01'));
    const QString file = writeFile(dir, QStringLiteral("plano.dxf"), dwg);
    EXPECT_EQ(adLoadFile(file, 1), nullptr);
    EXPECT_EQ(adLastLoadError(), adeDwgFormat);
    EXPECT_TRUE(adErrorStr(adeDwgFormat).contains(QStringLiteral("formato DWG no admitido")));
}

TEST_F(DwgLibrary, DamagedAndHostileInputFailsCleanly)
{
    DialogScope dialogs;
    startRecording();
    // The polyline announces 2147483647 vertices and has one, and its bulge and y value come
    // before any vertex has begun. The count cannot be used to reserve memory, nor the early
    // values to change a vertex.
    const std::string lwBefore = "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n2147483647\n42\n1\n20\n5\n10\n1\n20\n1\n0\nENDSEC\n0\nEOF\n";
    // Announces 99999999 loops and 2000000000 vertices with three present. The reader has to go by
    // what it finds.
    const std::string hatchCounts = "0\nSECTION\n2\nENTITIES\n0\nHATCH\n8\n0\n2\nSOLID\n70\n1\n91\n99999999\n92\n2\n72\n1\n73\n1\n93\n"
                                    "2000000000\n10\n0\n20\n0\n42\n0.5\n10\n5\n20\n0\n10\n5\n20\n5\n0\nENDSEC\n0\nEOF\n";
    // Block A inserts itself as an array of 1000 by 1000, and the drawing inserts A the same way.
    // Without a limit on depth and number the expansion would not end.
    std::string selfInsert = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nA\n70\n0\n10\n0\n20\n0\n"
                             "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n"
                             "0\nINSERT\n8\n0\n2\nA\n10\n1\n20\n0\n70\n1000\n71\n1000\n44\n1\n45\n1\n"
                             "0\nENDBLK\n0\nENDSEC\n"
                             "0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nA\n10\n0\n20\n0\n70\n1000\n71\n1000\n0\nENDSEC\n0\nEOF\n";
    // loads separates two kinds of trouble. A broken group structure, an unreadable number or an
    // overlong line refuses the whole file, even after a good part. Well-formed files with absurd
    // counts, sizes or values load.
    const struct {
        const char* what;
        std::string text;
        bool loads;
    } cases[] = {
        {"empty", "", false},
        {"not groups", "hola\nmundo\n", false},
        {"bad number", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nabc\n0\nENDSEC\n0\nEOF\n", false},
        {"odd lines", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n", false},
        {"damage after a good part",
         "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n70\nx\n0\nENDSEC\n0\nEOF\n",
         false},
        {"no code 0 first", "10\n1\n0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n", false},
        {"text after EOF", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\nnot\ngroups\nat all", true},
        {"long line", "0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\n" + std::string(5000, 'a') + "\n0\nENDSEC\n0\nEOF\n", false},
        {"bulge before vertex", lwBefore, true},
        {"absurd hatch counts", hatchCounts, true},
        {"recursive array insert", selfInsert, true},
        {"huge coordinates", Dxf().line(-1e300, 0, 1e308, 1e-320).line(0, 0, 1, 1).text(), true},
        {"not finite", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\nnan\n20\ninf\n11\n-inf\n21\n1e999\n0\nENDSEC\n0\nEOF\n", true},
        {"no entities", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n", true},
    };
    for (const auto& c : cases) {
        dialogs.runner->messages.clear();
        TAdHandle h = load(c.text, QStringLiteral("bad.dxf"));
        EXPECT_EQ(h != nullptr, c.loads) << c.what;
        if (!h) {
            // Whatever is wrong with the file, the user sees exactly one message, the one for bad
            // data.
            EXPECT_EQ(dialogs.runner->messages, QStringList{QStringLiteral("Error crítico AD2 de datos incorrectos")})
                << c.what;
            continue;
        }
        double w = 0, hh = 0;
        adRawExtentsSizes(h, &w, &hh);
        // The row with nan, inf and 1e999 gets this far too, so such values must be gone before
        // the sizes are worked out.
        EXPECT_TRUE(std::isfinite(w) && std::isfinite(hh) && w >= 0 && hh >= 0) << c.what;
        // Coordinates are held between -MaxCoordinate and +MaxCoordinate, so the widest drawing
        // possible measures twice that.
        EXPECT_LE(w, 2 * MaxCoordinate) << c.what;
        rec.clear();
        TAdView v;
        adZoomExtents(h, &v);
        // Each drawing that loads is also drawn with its own extents as the view, because a size
        // of 0 or a huge one would do its damage in the transform.
        draw(h, v.target[0], v.target[1], v.width, v.height, 400, 300);
        // What reaches the callbacks must stay within 10000 of the origin in a viewport of 400 by
        // 300, even for the line running out to 1e308.
        for (const auto& l : rec.lines)
            for (const TAdPoint& p : {l.first, l.second})
                EXPECT_TRUE(std::fabs(p.x) < 1e4 && std::fabs(p.y) < 1e4) << c.what;
        adCloseFile(h);
    }
}

TEST_F(DwgLibrary, FuzzedDrawingsNeverBreakTheReader)
{
    Dxf d;
    // The base drawing mixes many kinds of entity, so that a random edit has a fair chance of
    // hitting each branch of the reader.
    d.rect(0, 0, 100, 50).solid(0, 0, 10, 10);
    d.ent("LWPOLYLINE").gi(90, 3).gi(70, 1).g(10, 0.0).g(20, 0.0).g(42, 0.5).g(10, 10.0).g(20, 0.0).g(10, 10.0).g(20, 10.0);
    d.ent("CIRCLE").g(10, 5.0).g(20, 5.0).g(40, 3.0);
    d.ent("ARC").g(10, 5.0).g(20, 5.0).g(40, 3.0).g(50, 10.0).g(51, 80.0);
    d.ent("ELLIPSE").g(10, 0.0).g(20, 0.0).g(11, 3.0).g(21, 1.0).g(40, 0.5).g(41, 0.0).g(42, 3.0);
    d.ent("TEXT").g(10, 1.0).g(20, 1.0).g(40, 2.5).g(1, "Perfil 45").gi(72, 1).g(11, 5.0).g(21, 1.0);
    d.ent("MTEXT").g(10, 1.0).g(20, 30.0).g(40, 2.0).gi(71, 5).g(1, "{\\fArial;Uno}\\PDos");
    d.ent("HATCH").g(2, "SOLID").gi(70, 1).gi(71, 0).gi(91, 2);
    // First hatch loop: bit 2 of group 92 makes it a polyline, with three vertices and one bulge.
    d.gi(92, 2).gi(72, 1).gi(73, 1).gi(93, 3).g(10, 20.0).g(20, 20.0).g(10, 30.0).g(20, 20.0).g(42, 0.3).g(10, 30.0).g(20, 30.0).gi(97, 0);
    // Second loop: built of edges, with 72 giving the kind of each one, 1 for a line and 2 for an
    // arc.
    d.gi(92, 1).gi(93, 2).gi(72, 1).g(10, 22.0).g(20, 22.0).g(11, 25.0).g(21, 22.0).gi(72, 2).g(10, 24.0).g(20, 24.0).g(40, 1.0).g(50, 0.0).g(51, 180.0).gi(73, 1).gi(97, 0);
    d.gi(75, 0).gi(76, 1).gi(98, 0);
    d.ent("INSERT").g(2, "B").g(10, 0.0).g(20, 0.0);
    Dxf block;
    block.g(0, "BLOCK").g(8, "0").g(2, "B").gi(70, 0).g(10, 0.0).g(20, 0.0).line(0, 0, 3, 3).g(0, "ENDBLK");
    const QByteArray base = QByteArray::fromStdString(d.text("9\n$FILLMODE\n70\n1\n", "", block.body));
    {
        // The unedited drawing is read first. If it were refused itself, the edited ones below
        // would prove very little.
        TAdModel model;
        ASSERT_EQ(ReadDxf(base, QString(), {}, model), adeNone);
        EXPECT_GE(model.prims.size(), 12u);
    }
    // The fixed seed repeats the same 400 drawings on every run, so a failure can be brought back.
    QRandomGenerator rng(1234);
    const QList<QByteArray> baseLines = base.split('\n');
    int loaded = 0;
    for (int iter = 0; iter < 400; ++iter) {
        QList<QByteArray> lines = baseLines;
        // bounded(6) gives 0 to 5, so there are 1 to 6 edits.
        const int edits = 1 + static_cast<int>(rng.bounded(6));
        // Removing lines could empty the list, and there would be no line left to pick from, hence
        // the second condition.
        for (int e = 0; e < edits && !lines.isEmpty(); ++e) {
            const int i = static_cast<int>(rng.bounded(lines.size()));
            switch (rng.bounded(6)) {
            case 0: lines.removeAt(i); break;
            case 1: lines.insert(i, lines[static_cast<int>(rng.bounded(lines.size()))]); break;
            // A number between -1000000000 and 999999999. On a line that holds a group code or a
            // count it is far out of range.
            case 2: lines[i] = QByteArray::number(rng.bounded(2000000000) - 1000000000); break;
            case 3: lines[i] = "1e308"; break;
            case 4: {
                QByteArray& l = lines[i];
                // An empty line has no character to change. The new byte can have any value, a
                // line break too, which shifts the pairs of code and value after it.
                if (!l.isEmpty())
                    l[static_cast<int>(rng.bounded(l.size()))] = static_cast<char>(rng.bounded(256));
                break;
            }
            // Numbers from 0 to 99 often are real group codes, so these edits reach deeper than
            // plain rubbish does.
            default: lines[i] = QByteArray::number(static_cast<int>(rng.bounded(100))); break;
            }
        }
        TAdModel model;
        // ReadDxf is called directly: it needs no started library and shows no box, and the error
        // comes back as the result.
        const TAdError err = ReadDxf(lines.join('\n'), QString(), {}, model);
        if (err == adeNone) {
            ++loaded;
            EXPECT_TRUE(std::isfinite(model.maxX - model.minX) && std::isfinite(model.maxY - model.minY));
        } else {
            // Bad data and lack of memory are the two refusals allowed here. Another code would
            // blame something other than the content.
            EXPECT_TRUE(err == adeBadData || err == adeNoMemory) << err;
        }
    }
    // Without one drawing that loads, the check for finite extents would not have run at all.
    EXPECT_GT(loaded, 0);
}

TEST_F(DwgLibrary, TextsFollowTheirAngleAndJustification)
{
    // Reads the drawing and returns the whole model, whose minX to maxY bound the text. EXPECT_EQ
    // is used because the ASSERT macros return without a value and do not fit a lambda that has
    // one.
    auto extents = [](const Dxf& d) {
        TAdModel m;
        EXPECT_EQ(ReadDxf(QByteArray::fromStdString(d.text()), QString(), {}, m), adeNone);
        return m;
    };
    // "HH" 40 high: wider than high; turned a quarter, higher than wide and left of x = 0.
    const TAdModel flat = extents(Dxf().ent("TEXT").g(10, 0.0).g(20, 0.0).g(40, 40.0).g(1, "HH"));
    // The tolerance of 2 on a height of 40 leaves room for the shape of the letters; the test is
    // about direction and place.
    EXPECT_NEAR(flat.maxY - flat.minY, 40, 2);
    EXPECT_GT(flat.maxX - flat.minX, 60);
    const TAdModel turned = extents(Dxf().ent("TEXT").g(10, 0.0).g(20, 0.0).g(40, 40.0).g(50, 90.0).g(1, "HH"));
    EXPECT_NEAR(turned.maxX - turned.minX, 40, 2);
    EXPECT_GT(turned.maxY - turned.minY, 60);
    // The turn is anticlockwise around the insertion point at 0, so the tops of the letters point
    // to negative x and hardly anything lies to the right.
    EXPECT_LT(turned.maxX, 1);
    // Centred on the alignment point (72 = 1), middle of a multi-line text (71 = 5).
    const TAdModel centred =
        extents(Dxf().ent("TEXT").g(10, 0.0).g(20, 0.0).g(11, 100.0).g(21, 0.0).gi(72, 1).g(40, 10.0).g(1, "HOLA"));
    // With 72 set, the point in groups 11 and 21 counts and not the one in 10 and 20: the middle
    // is at 100 and not near 0.
    EXPECT_NEAR((centred.minX + centred.maxX) / 2, 100, 1);
    const TAdModel middle = extents(Dxf().ent("MTEXT").g(10, 50.0).g(20, 50.0).g(40, 10.0).gi(71, 5).g(1, "{\\fArial;UNO}\\PDOS"));
    // Attachment 5 puts the middle of the whole text on the insertion point, in both directions.
    // The font code in braces and the \P must not be measured as letters.
    EXPECT_NEAR((middle.minX + middle.maxX) / 2, 50, 1);
    EXPECT_NEAR((middle.minY + middle.maxY) / 2, 50, 2);
    // One letter height of 10 plus one step between lines of 5/3 of the height, 16.67, gives about
    // 26.67. A \P taken as plain text would leave a single line of about 10.
    EXPECT_NEAR(middle.maxY - middle.minY, 10 + 10 * 5.0 / 3.0, 2) << "two lines";
}
