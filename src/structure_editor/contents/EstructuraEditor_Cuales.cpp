/*
 * Chooses the starting scope of a Save and runs the three option buttons that change it. The
 * buttons themselves hold the state: Muestra presses the one whose tag matches, and Lee derives
 * the scope from which is down. The constructor presses none, so Muestra should be called before
 * Lee is relied on.
 */
#include "structure_editor/contents/EstructuraEditor_Cuales.h"

#include "controls/inputs/ButtonGlyphs.h"
#include "controls/inputs/MyButton.h"
#include "structure_editor/contents/EstructuraEditor_Formas.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QFont>
#include <QLabel>

namespace talvex::EstructuraEditor {

// The comparison with Otros comes first so that 0 of 0 gives cuTodos. With 3 others, 3 identical
// give cuTodos, 1 gives cuIdenticos and 0 gives cuEste.
TCuales CualesInicial(int Otros, int Identicos)
{
    if (Identicos >= Otros)
        return cuTodos;
    return Identicos > 0 ? cuIdenticos : cuEste;
}

TBotonesCuales::TBotonesCuales(QWidget* Parent, QBoxLayout* Layout, const QString& Que)
{
    auto* fila = new QHBoxLayout;
    LabCuales = Etiqueta(Parent, QStringLiteral("LabCuales"), QStringLiteral("Modificar"));
    fila->addWidget(LabCuales);
    struct Def {
        TMyButton** Boton;
        const char* Nombre;
        const char* Texto;
        const char* Glyph;
        int Tag;
    };
    // Each row pairs a button with its scope through the tag, which the click handler and Muestra
    // read back; the tags must stay equal to the TCuales values.
    const Def defs[] = {
        {&Button_CualesEste, "Button_CualesEste", "Solo este", "ESTE", cuEste},
        {&Button_CualesIdenticos, "Button_CualesIdenticos", "Los idénticos", "IDENTICOS", cuIdenticos},
        {&Button_CualesTodos, "Button_CualesTodos", "Todos", "TODOS", cuTodos},
    };
    for (const Def& d : defs) {
        auto* b = new TMyButton(Parent);
        b->setObjectName(QLatin1String(d.Nombre));
        b->setProperty("Tag", d.Tag);
        b->SetBehaviour(mybtnb_Option);
        b->SetGroupIndex(1);
        b->SetCaption(QString::fromUtf8(d.Texto));
        b->SetGlyph(ButtonGlyphs::Load(QStringLiteral("BUTTON_CONTENIDO_EDIT") + Que + QLatin1String(d.Glyph)));
        // The click presses the button before its handlers run, so that the
        // type is right at once.
        b->SetOnClick([this, b] {
            // The current read-only state is passed on, so a click does not change the mode. The
            // handler captures this object, which must therefore live as long as its buttons can
            // be clicked.
            Muestra(TCuales(b->property("Tag").toInt()), !b->ReadOnly());
        });
        *d.Boton = b;
        fila->addWidget(b);
    }
    fila->addStretch(1);
    Layout->addLayout(fila);
}

void TBotonesCuales::Muestra(TCuales Cuales, bool Edicion)
{
    for (TMyButton* b : {Button_CualesEste, Button_CualesIdenticos, Button_CualesTodos}) {
        b->SetDown(b->property("Tag").toInt() == int(Cuales));
        b->SetReadOnly(!Edicion);
        b->setVisible(Edicion);
    }
    LabCuales->setVisible(Edicion);
    // Must follow the loop, because the bold type is taken from the pressed state just set.
    Resalta();
}

TCuales TBotonesCuales::Lee() const
{
    if (Button_CualesEste->Down())
        return cuEste;
    if (Button_CualesIdenticos->Down())
        return cuIdenticos;
    return cuTodos;
}

void TBotonesCuales::Resalta()
{
    for (TMyButton* b : {Button_CualesEste, Button_CualesIdenticos, Button_CualesTodos}) {
        QFont f = b->font();
        f.setBold(b->Down());
        b->setFont(f);
    }
}

} // namespace talvex::EstructuraEditor
