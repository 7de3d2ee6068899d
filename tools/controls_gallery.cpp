// Shows a form built from the program's controls and saves a screenshot of the
// screen: controls_gallery [IMAGEN.png] [dialog]
// "dialog" shows the multiple-choice option list instead.
#include "controls/runtime/Application.h"
#include "controls/inputs/ButtonGlyphs.h"
#include "controls/dialogs/DlgSelectOptionsList.h"
#include "controls/runtime/FormRuntime.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "controls/grids/ListBoxExt.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "controls/inputs/MyPanel.h"
#include "controls/inputs/MyRadioButton.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>

using namespace talvex;

namespace {

// Makes one button of the top bar and returns it, so the caller can still change it, as is done
// with the delete button. The bar is its Qt parent and deletes it; the layout only places it. The
// exit and save buttons do not come through here because MyStyle_LoadButtons_ExitSave loads the
// two together.
TMyButton* barButton(QWidget* bar, QHBoxLayout* layout, const char* name, const char* glyph, const char* caption)
{
    auto* b = new TMyButton(bar);
    b->setObjectName(name);
    b->setFixedSize(110, 46);
    General::MyStyle_LoadButton(b, glyph, caption, caption);
    layout->addWidget(b);
    return b;
}

// The constructor builds the whole form and connects no signals, so the buttons do nothing when
// pressed. The controls are left in different states (disabled, read-only, checked, unchecked) so
// that a single screenshot shows how each one is painted.
class GalleryForm : public TForm {
public:
    GalleryForm()
    {
        setWindowTitle("Perfiles");
        resize(900, 560);
        QFont f("Liberation Sans");
        // A size in pixels, unlike one in points, does not change with the screen's DPI.
        f.setPixelSize(15);
        setFont(f);
        auto* layout = new QVBoxLayout(this);
        // No margins here, so the bar reaches the edges of the form; the body sets its own.
        layout->setContentsMargins(0, 0, 0, 0);
        auto* bar = new TMyPanel(this);
        bar->setObjectName("Panel_Buttons");
        bar->setFixedHeight(56);
        auto* barLayout = new QHBoxLayout(bar);
        barLayout->setContentsMargins(4, 4, 4, 4);
        auto* exitButton = new TMyButton(bar);
        exitButton->setObjectName("Button_Exit");
        exitButton->setFixedSize(110, 46);
        barLayout->addWidget(exitButton);
        auto* save = new TMyButton(bar);
        save->setObjectName("Button_Save");
        save->setFixedSize(120, 46);
        barLayout->addWidget(save);
        barButton(bar, barLayout, "Button_Add", "ADD", "Añadir");
        barButton(bar, barLayout, "Button_Edit", "EDIT", "Modificar");
        auto* del = barButton(bar, barLayout, "Button_Delete", "DELETE", "Borrar");
        del->SetEnabled(false);
        barButton(bar, barLayout, "Button_Find", "FIND", "Buscar");
        barButton(bar, barLayout, "Button_Print", "PRINTPRINT", "Imprimir");
        // Takes the spare width and keeps the buttons packed to the left. Before any scaling they
        // need 110 + 120 + 5 x 110 = 780 of the form's 900 pixels, plus margins and spacing.
        barLayout->addStretch(1);
        General::MyStyle_LoadPanel(bar);
        General::MyStyle_LoadButtons_ExitSave(exitButton, save, true);
        layout->addWidget(bar);

        // The grid and the widgets put in it have no parent yet. They become children of the form,
        // which then owns them, when addLayout attaches the grid at the end of the constructor.
        auto* body = new QGridLayout;
        body->setContentsMargins(12, 8, 12, 8);
        body->addWidget(new QLabel("Código:"), 0, 0);
        auto* code = new QLineEdit("AL-4520");
        body->addWidget(code, 0, 1);
        body->addWidget(new QLabel("Serie:"), 1, 0);
        auto* combo = new TMyComboBox;
        combo->AddItemAndValue("Corredera 4500", "C45");
        combo->AddItemAndValue("Practicable 60", "P60");
        // Written in lower case although the item was added as "P60", so the screenshot shows how
        // the combo compares values.
        combo->SetValueSelected("p60");
        body->addWidget(combo, 1, 1);
        body->addWidget(new QLabel("Acabado:"), 2, 0);
        auto* ro = new TMyComboBox;
        ro->AddItemAndValue("Lacado blanco", "LB");
        ro->SetItemIndex(0);
        ro->SetReadOnly(true);
        body->addWidget(ro, 2, 1);

        auto* checks = new QGroupBox("Opciones");
        auto* cl = new QVBoxLayout(checks);
        const char* texts[] = {"Imprimir precios", "Heredar de la familia", "Solo lectura", "Desactivado"};
        // The bound repeats the number of texts and has to change with them; positions 1, 2 and 3
        // are also given special states below.
        for (int i = 0; i < 4; ++i) {
            auto* c = new TMyCheckBox;
            c->SetCaption(texts[i]);
            c->setMinimumHeight(28);
            c->SetColorCheckMark(QColor(0, 0, 255));
            // All but the second start checked, so the read-only and the disabled boxes are shown
            // with their mark painted.
            c->SetChecked(i != 1);
            if (i == 2)
                c->SetReadOnly(true);
            if (i == 3)
                c->SetEnabled(false);
            cl->addWidget(c);
        }
        body->addWidget(checks, 3, 0, 1, 2);

        auto* radios = new QGroupBox("Buscar en");
        auto* rl = new QVBoxLayout(radios);
        for (const char* t : {"Código", "Descripción", "Proveedor"}) {
            auto* r = new TMyRadioButton;
            r->SetCaption(t);
            r->setMinimumHeight(28);
            r->SetColorCheckMark(QColor(0, 0, 255));
            rl->addWidget(r);
        }
        // Selects "Descripción", the second one. The cast is unchecked and holds because the
        // layout contains nothing but TMyRadioButton; another kind of item placed before it would
        // break it.
        static_cast<TMyRadioButton*>(rl->itemAt(1)->widget())->SetChecked(true);
        // Spans rows 0 to 2 of the third column, beside the three labelled fields.
        body->addWidget(radios, 0, 2, 3, 1);

        auto* list = new TListBoxExt;
        list->addItems({"Marco", "Hoja", "Junquillo (sin existencias)", "Travesaño"});
        // Index 2 is the "sin existencias" entry; the selection goes to index 1, so a disabled row
        // and a selected one are seen next to each other.
        list->SetItemsEnabled(2, false);
        list->SetItemIndex(1);
        body->addWidget(list, 3, 2);

        auto* cuts = new QHBoxLayout;
        for (const char* g : {"CONTENIDO_CORTESSUPIZQ0", "CONTENIDO_CORTESSUPIZQ45", "CONTENIDO_CORTESIZQDER90C",
                              "DISENYO_MODOLADOSLTR", "DISENYO_MODODIVISORV", "CONTENIDO_EDITPERFILESTODOS",
                              "CONTENIDO_MODOCAJONES", "DISENYO_MODOCOTAS"}) {
            auto* b = new TMyButton;
            b->setFixedSize(40, 40);
            b->SetBehaviour(mybtnb_Option);
            // The glyph's name is passed as the text too, which tells the buttons apart by the
            // name of their drawing.
            General::MyStyle_LoadButton(b, g, g);
            cuts->addWidget(b);
        }
        cuts->addStretch(1);
        body->addLayout(cuts, 4, 0, 1, 3);
        // The stretch of 1 gives the body the height left over by the fixed bar.
        layout->addLayout(body, 1);
        // Has to follow addLayout: before it the field has no parent, and the focus request would
        // not reach the form.
        code->setFocus();
    }
};

} // namespace

// Checks the arguments, builds one of the two windows, shows it and lets a timer take the picture
// from inside the event loop. The timer's function leaves the exit code in result and ends the
// loop.
int main(int argc, char** argv)
{
    // Arguments are checked before the application needs a screen.
    for (int i = 1; i < argc; ++i) {
        // Help wins wherever it appears, even next to arguments that would be refused below.
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs("Uso: controls_gallery [IMAGEN.png] [dialog]\n"
                       "\n"
                       "Muestra un formulario hecho con los controles del programa y guarda una\n"
                       "captura de la pantalla en IMAGEN.png (sin ella, gallery.png en la carpeta\n"
                       "actual).  Con \"dialog\" muestra la lista de opciones de selección múltiple.\n"
                       "Sin pantalla: QT_QPA_PLATFORM=offscreen o xvfb-run.\n"
                       "\n"
                       "Códigos de salida: 0 hecho; 1 no se ha podido escribir la imagen;\n"
                       "2 argumentos no válidos.\n",
                       stdout);
            return 0;
        }
    }
    // The word "dialog" is recognised only as the second argument, after the image path.
    if (argc > 3 || (argc == 3 && std::strcmp(argv[2], "dialog") != 0) || (argc > 1 && argv[1][0] == '-')) {
        std::fputs("controls_gallery: argumentos no válidos (controls_gallery --help explica el uso)\n", stderr);
        return 2;
    }
    TalvexApplication app(argc, argv);
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery.png");
    const bool dialog = argc > 2;
    General::Form_SetDesignSize(1024, 768);
    // Points to whichever window is built and does not own it. Both owners are declared after app,
    // so the widgets are destroyed before the application object, as Qt requires.
    QWidget* shown = nullptr;
    std::unique_ptr<GalleryForm> form;
    std::unique_ptr<TDlgSelectOptionsList_Form> options;
    if (dialog) {
        options = std::make_unique<TDlgSelectOptionsList_Form>();
        options->Load("Series", {"Aluminio", " Corredera 4500", " Practicable 60", "PVC", " Oscilobatiente"},
                      {true, false, true, false, false});
        General::Form_ScaleAndPlace(options.get(), 3, 1280, 960);
        shown = options.get();
    } else {
        form = std::make_unique<GalleryForm>();
        General::Form_ScaleAndPlace(form.get(), 3);
        shown = form.get();
    }
    shown->show();
    int result = 0;
    // The 800 ms let the window be laid out and painted before the capture. The timer fires only
    // once app.exec() runs, and main's locals outlive that call, so capturing them by reference is
    // valid.
    QTimer::singleShot(800, [&] {
        QScreen* screen = QGuiApplication::primaryScreen();
        // Window 0 means the whole screen, not just the form. The format is given explicitly, so a
        // PNG is written whatever extension the path has.
        if (!screen || !screen->grabWindow(0).save(output, "PNG")) {
            std::fprintf(stderr, "controls_gallery: no se ha podido escribir %s\n", qPrintable(output));
            result = 1;
        } else {
            std::printf("%s\n", qPrintable(output));
        }
        // Reached on success and on failure alike; without it the loop would go on for as long as
        // the window stayed open.
        app.quit();
    });
    app.exec();
    return result;
}
