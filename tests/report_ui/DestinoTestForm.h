/*
 * Creates the labels, combos, edit and check box in the member initialisers with the form as
 * parent, so Qt deletes them together with it, and callers reach them through the public pointers.
 * The constructor then names, sizes and places them. It fills no combo and connects no signal:
 * items, selection and enabled state come from the code that uses the form.
 */
#pragma once
// A small form with the destination controls as the print dialogs lay them
// out: destination and colour, printer, copies and duplex, each with its label.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace reportdemo {

struct DestinoTestForm : QWidget {
    QLabel* LabDestino = new QLabel(QStringLiteral("Destino"), this);
    QComboBox* EdDestino = new QComboBox(this);
    QLabel* LabColor = new QLabel(QStringLiteral("Color"), this);
    QComboBox* EdColor = new QComboBox(this);
    QLabel* LabImpresora = new QLabel(QStringLiteral("Impresora"), this);
    QComboBox* EdImpresora = new QComboBox(this);
    QLabel* LabCopias = new QLabel(QStringLiteral("Copias"), this);
    QLineEdit* EdCopias = new QLineEdit(this);
    QCheckBox* EdDuplex = new QCheckBox(QStringLiteral("Duplex"), this);

    DestinoTestForm()
    {
        setObjectName(QStringLiteral("DestinoTestForm"));
        setWindowTitle(QStringLiteral("Destino"));
        // Callers can report which control holds the focus by its object name, so a renamed
        // control must be renamed in their expectations too.
        EdDestino->setObjectName(QStringLiteral("EdDestino"));
        EdColor->setObjectName(QStringLiteral("EdColor"));
        EdImpresora->setObjectName(QStringLiteral("EdImpresora"));
        EdCopias->setObjectName(QStringLiteral("EdCopias"));
        EdDuplex->setObjectName(QStringLiteral("EdDuplex"));
        LabImpresora->setObjectName(QStringLiteral("LabImpresora"));
        LabCopias->setObjectName(QStringLiteral("LabCopias"));
        EdCopias->setMaximumWidth(60);
        auto* grid = new QGridLayout(this);
        grid->addWidget(LabDestino, 0, 0);
        grid->addWidget(EdDestino, 0, 1);
        grid->addWidget(LabColor, 0, 2);
        grid->addWidget(EdColor, 0, 3);
        grid->addWidget(LabImpresora, 1, 0);
        // Spans columns 1 to 3, so the printer combo ends level with the colour combo above it.
        grid->addWidget(EdImpresora, 1, 1, 1, 3);
        grid->addWidget(LabCopias, 2, 0);
        grid->addWidget(EdCopias, 2, 1, Qt::AlignLeft);
        grid->addWidget(EdDuplex, 2, 3);
        grid->setColumnStretch(1, 1);
    }
};

} // namespace reportdemo
