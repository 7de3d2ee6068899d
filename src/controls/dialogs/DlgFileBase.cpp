/*
 * Runs one form as either an open or a save box, as FSave decides. Setup stores the extensions,
 * folder and name, and FillList rebuilds the list from them; the folder button and the typed
 * folder change FFolder and call FillList again. Selecting an item copies its name to the file
 * field through SelectionChanged. On OK, Form_OnCloseQuery refuses unusable choices and ChosenPath
 * builds the result, which DlgFile_RunForm hands to the caller.
 */
#include "controls/dialogs/DlgFileBase.h"

#include "controls/runtime/FormRuntime.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyPanel.h"
#include "platform/base/Guard.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace talvex {
namespace {

// The one chooser shared by all the boxes, created empty on first use; while it is empty,
// chooseFolder falls back to Qt's own dialog.
FolderChooser& chooserSlot()
{
    static FolderChooser chooser;
    return chooser;
}

QString chooseFolder(QWidget* parent, const QString& start)
{
    if (chooserSlot())
        return chooserSlot()(parent, start);
    return QFileDialog::getExistingDirectory(parent, QString(), start);
}

QString namePart(const QString& path) { return QFileInfo(path).fileName(); }

// Adds a slash only where the folder lacks one: "/" and "a.txt" give "/a.txt", "/data" and "a.txt"
// give "/data/a.txt".
QString joinPath(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

// Splits at semicolons and drops blank parts: " .rtf; ;.Txt" becomes ".RTF" and ".TXT". The dot
// must be in the input, because ExtensionListed compares with a leading dot.
QStringList extensionList(const QString& extensions)
{
    QStringList list;
    for (const QString& part : extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString ext = part.trimmed().toUpper();
        if (!ext.isEmpty())
            list.append(ext);
    }
    return list;
}

QLineEdit* folderField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("Panel_Folder"));
    field->setToolTip(QStringLiteral("Muestra la carpeta actualmente seleccionada"));
    field->setMinimumWidth(400);
    return field;
}

QLabel* framedPanel(QWidget* parent, const QString& name)
{
    auto* panel = new QLabel(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setToolTip(QStringLiteral("Muestra la carpeta actualmente seleccionada"));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    // Painting the window with the Base colour gives this label the background of an input field,
    // though nothing can be typed in it.
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    panel->setPalette(pal);
    panel->setMinimumWidth(400);
    return panel;
}

} // namespace

// The old chooser is returned so that a caller can put it back afterwards; passing an empty one
// brings back Qt's dialog.
FolderChooser DlgFile_SetFolderChooser(FolderChooser chooser)
{
    FolderChooser previous = chooserSlot();
    chooserSlot() = std::move(chooser);
    return previous;
}

TDlgFileBase_Form::TDlgFileBase_Form(QWidget* parent, bool save) : TDlgBaseForm(parent), FSave(save)
{
    setObjectName(save ? QStringLiteral("DlgFileSave_Form") : QStringLiteral("DlgFileOpen_Form"));
    setWindowTitle(save ? QStringLiteral("Guardar fichero") : QStringLiteral("Abrir fichero"));
    resize(1000, 700);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new TMyPanel(this);
    top->setObjectName(QStringLiteral("Panel_Top"));
    top->SetGradientType(mpgtHorizontalEndUp);
    top->SetColorEnd(QColor(0xCA, 0xE8, 0xFF));
    auto* grid = new QGridLayout(top);
    grid->setContentsMargins(8, 6, 8, 6);
    Label_Folder = new QLabel(QStringLiteral("Carpeta:"), top);
    Label_Folder->setObjectName(QStringLiteral("Label_Folder"));
    Panel_Folder = folderField(top);
    Label_File = new QLabel(QStringLiteral("Fichero:"), top);
    Label_File->setObjectName(QStringLiteral("Label_File"));
    grid->addWidget(Label_Folder, 0, 0);
    grid->addWidget(Panel_Folder, 0, 1);
    grid->addWidget(Label_File, 1, 0);
    // Just one of Edit_File and Panel_File is created and the other stays null, so code using them
    // has to look at FSave or at the pointer first.
    if (save) {
        Edit_File = new QLineEdit(top);
        Edit_File->setObjectName(QStringLiteral("Edit_File"));
        Edit_File->setToolTip(QStringLiteral("Puede escribir el nombre del fichero a guardar"));
        grid->addWidget(Edit_File, 1, 1);
    } else {
        Panel_File = framedPanel(top, QStringLiteral("Panel_File"));
        grid->addWidget(Panel_File, 1, 1);
    }
    Button_Carpeta = new TMyButton(top);
    Button_Carpeta->setObjectName(QStringLiteral("Button_Carpeta"));
    Button_Carpeta->SetCaption(QStringLiteral("📁"));
    Button_Guardar = new TMyButton(top);
    Button_Guardar->setObjectName(QStringLiteral("Button_Guardar"));
    // The open box opens: its button says so (the save box saves).
    Button_Guardar->SetCaption(save ? QStringLiteral("📂 Guardar") : QStringLiteral("📂 Abrir"));
    Button_Guardar->SetDefault(true);
    Button_Guardar->SetModalResult(mrOk);
    Button_Salir = new TMyButton(top);
    Button_Salir->setObjectName(QStringLiteral("Button_Salir"));
    Button_Salir->SetCaption(QStringLiteral("🗙 Salir"));
    Button_Salir->SetCancel(true);
    Button_Salir->SetModalResult(mrCancel);
    Button_Carpeta->setMinimumSize(56, 44);
    Button_Guardar->setMinimumSize(160, 44);
    Button_Salir->setMinimumSize(140, 44);
    grid->addWidget(Button_Carpeta, 0, 2, 2, 1);
    grid->addWidget(Button_Guardar, 0, 3, 2, 1);
    grid->addWidget(Button_Salir, 0, 4, 2, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(top);

    ListView = new QTreeWidget(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setToolTip(QStringLiteral("Muestra la lista de ficheros que hay en la carpeta"));
    ListView->setColumnCount(3);
    ListView->setHeaderLabels({QStringLiteral("Nombre"), QStringLiteral("Tamaño"), QStringLiteral("Fecha")});
    ListView->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    ListView->setRootIsDecorated(false);
    ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->setContextMenuPolicy(Qt::CustomContextMenu);
    // A file list is no grid: Enter and Esc go to the box's buttons.
    FormRuntime::SetWantsDialogKeys(ListView, false);
    layout->addWidget(ListView, 1);

    Menu_ListView = new QMenu(this);
    Menu_ListView->setObjectName(QStringLiteral("Menu_ListView"));
    QAction* list = Menu_ListView->addAction(QStringLiteral("Lista"));
    QAction* details = Menu_ListView->addAction(QStringLiteral("Detalles"));
    connect(list, &QAction::triggered, this, [this] { SetDetails(false); });
    connect(details, &QAction::triggered, this, [this] { SetDetails(true); });
    connect(ListView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { Menu_ListView->popup(ListView->viewport()->mapToGlobal(pos)); });
    connect(ListView, &QTreeWidget::itemSelectionChanged, this, [this] { Guard::run([this] { SelectionChanged(); }); });
    // With extended selection a double click can leave several items selected, or none when Ctrl
    // is held, so the box is accepted only with exactly one.
    connect(ListView, &QTreeWidget::itemDoubleClicked, this, [this] {
        Guard::run([this] {
            if (ListView->selectedItems().size() == 1)
                SetModalResult(mrOk);
        });
    });
    // Enter in the folder field follows the folder instead of closing the box.
    Panel_Folder->installEventFilter(this);
    // Enter is taken by eventFilter before the field sees it, so in practice this handles leaving
    // the field.
    connect(Panel_Folder, &QLineEdit::editingFinished, this, [this] { Guard::run([this] { FollowTypedFolder(); }); });
    Button_Carpeta->SetOnClick([this] {
        const QString chosen = chooseFolder(this, FFolder);
        // An empty answer means no folder was chosen, and the current one stays listed.
        if (!chosen.isEmpty()) {
            FFolder = chosen;
            FillList();
        }
    });
    SetDetails(false);
}

// Enter in the folder field is consumed even when the folder was not followed; passed on, it could
// press the default button and close the box. Focus moves to the list only after a new folder was
// listed.
bool TDlgFileBase_Form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel_Folder && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Guard::run([this] {
                if (FollowTypedFolder())
                    ListView->setFocus();
            });
            return true;
        }
    }
    return TDlgBaseForm::eventFilter(watched, event);
}

bool TDlgFileBase_Form::FollowTypedFolder()
{
    const QString typed = QDir::cleanPath(Panel_Folder->text().trimmed());
    // Both paths are cleaned before comparing, so "/data//docs/" counts as the current
    // "/data/docs" and causes no new listing. This also absorbs the second call that comes when
    // Enter moves the focus to the list and the field reports that editing finished.
    if (Panel_Folder->isReadOnly() || typed.isEmpty() || typed == QDir::cleanPath(FFolder)) {
        Panel_Folder->setText(FFolder);
        return false;
    }
    // A path that names a file fails here as well as one that does not exist.
    if (!QFileInfo(typed).isDir()) {
        // The folder shown stays, saying why.
        QApplication::beep();
        Panel_Folder->setText(FFolder);
        General::Control_SayWhy(Panel_Folder, QStringLiteral("No existe la carpeta «") + typed +
                                                  QStringLiteral("»: se sigue en la que había."));
        return false;
    }
    FFolder = typed;
    FillList();
    return true;
}

void TDlgFileBase_Form::SetDetails(bool details)
{
    ListView->setHeaderHidden(!details);
    ListView->setColumnHidden(1, !details);
    ListView->setColumnHidden(2, !details);
}

void TDlgFileBase_Form::Setup(const QString& extensions, const QString& folder, const QString& fileName,
                              bool canChangeFolder)
{
    // FillList reads all three values, so they are stored before it runs.
    FExtensions = extensions.trimmed();
    FFolder = folder.trimmed();
    FFileName = fileName.trimmed();
    Button_Carpeta->setVisible(canChangeFolder);
    Panel_Folder->setReadOnly(!canChangeFolder);
    FillList();
}

bool TDlgFileBase_Form::ExtensionListed(const QString& fileName) const
{
    const QStringList listed = extensionList(FExtensions);
    if (listed.isEmpty())
        return true;
    // Only the part after the last dot counts: "a.tar.gz" is tested as ".GZ". A name without a
    // suffix passes only when no extensions are listed.
    const QString suffix = QFileInfo(fileName).suffix();
    return !suffix.isEmpty() && listed.contains(QLatin1Char('.') + suffix.toUpper());
}

void TDlgFileBase_Form::FillList()
{
    ListView->clear();
    Panel_Folder->setText(FFolder);
    const QDir dir(FFolder);
    // A folder that does not exist gives an empty list instead of an error.
    const QFileInfoList entries = dir.exists() ? dir.entryInfoList(QDir::Files, QDir::Name) : QFileInfoList();
    const QString wanted = namePart(FFileName).toUpper();
    QTreeWidgetItem* match = nullptr;
    for (const QFileInfo& info : entries) {
        if (!ExtensionListed(info.fileName()))
            continue;
        auto* item = new QTreeWidgetItem(ListView);
        item->setText(0, info.fileName());
        item->setText(1, QString::number(info.size()));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        // The comparison ignores case, so "NOTES.TXT" finds "notes.txt". If several files differ
        // only in case, the last one in the sort order is kept.
        if (!wanted.isEmpty() && info.fileName().toUpper() == wanted)
            match = item;
    }
    // This has to come before the selection below, which writes the chosen name into Panel_File
    // through SelectionChanged. In an empty folder the panel stays blank.
    if (!FSave)
        Panel_File->clear();
    // Without a match the first file is taken; topLevelItem gives null for an empty list, and then
    // nothing is selected.
    QTreeWidgetItem* chosen = match ? match : ListView->topLevelItem(0);
    if (chosen) {
        ListView->setCurrentItem(chosen);
        chosen->setSelected(true);
    }
    // The save box starts from the given name, whatever item the list preselected.
    if (FSave)
        Edit_File->setText(namePart(FFileName));
}

void TDlgFileBase_Form::SelectionChanged()
{
    const auto selected = ListView->selectedItems();
    // Losing the selection leaves the last name in the field, so a name typed in the save box is
    // not wiped.
    if (selected.isEmpty())
        return;
    if (FSave)
        Edit_File->setText(selected.first()->text(0));
    else
        Panel_File->setText(selected.first()->text(0));
}

QString TDlgFileBase_Form::TypedName() const { return Edit_File ? Edit_File->text().trimmed() : QString(); }

// Every result but mrOk may close the box at once. For mrOk, a refusal tells the user the reason
// at the control concerned and returns False, which keeps the box open.
bool TDlgFileBase_Form::Form_OnCloseQuery(int modalResult)
{
    if (modalResult != mrOk)
        return true;
    const auto refuse = [](QWidget* control, const QString& reason) {
        General::Control_SayWhy(control, reason);
        return false;
    };
    if (!FSave) {
        // An empty list is tested first, since asking the user to pick a file from it would make
        // no sense.
        if (ListView->topLevelItemCount() == 0)
            return refuse(ListView, QStringLiteral("No hay ningún fichero que abrir en esta carpeta."));
        if (ListView->selectedItems().size() != 1)
            return refuse(ListView, QStringLiteral("Elija un fichero de la lista."));
        return true;
    }
    const QString name = TypedName();
    // Only a file name: the folder is chosen with the folder button.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String(".")
        || name == QLatin1String(".."))
        return refuse(Edit_File, QStringLiteral("Escriba solo el nombre del fichero, sin carpeta."));
    // Catches an empty name and one that is only an extension: ".txt" has an empty base name,
    // while "a.b.txt" has "a.b" and passes.
    if (QFileInfo(name).completeBaseName().trimmed().isEmpty())
        return refuse(Edit_File, QStringLiteral("Escriba el nombre del fichero."));
    return true;
}

QString TDlgFileBase_Form::ChosenPath() const
{
    if (!FSave) {
        const auto selected = ListView->selectedItems();
        return selected.size() == 1 ? joinPath(FFolder, selected.first()->text(0)) : QString();
    }
    QString name = TypedName();
    const QStringList listed = extensionList(FExtensions);
    // The first listed extension is appended in lower case unless the name already has a listed
    // one. With ".RTF;.TXT", "notes" becomes "notes.rtf", "notes.doc" becomes "notes.doc.rtf" and
    // "notes.TXT" stays as it is.
    if (!listed.isEmpty() && !ExtensionListed(name))
        name += listed.first().toLower();
    return joinPath(FFolder, name);
}

bool DlgFile_RunForm(TDlgFileBase_Form& form, const QString& extensions, QString& folder, QString& fileName,
                     bool canChangeFolder)
{
    form.Setup(extensions, folder, fileName, canChangeFolder);
    General::Form_ScaleAndPlace(&form, 3, TDlgBaseForm::DesignWidth, TDlgBaseForm::DesignHeight);
    if (form.IsSaveBox())
        form.Edit_File->setFocus();
    else
        form.ListView->setFocus();
    // Folder and fileName are written only after OK, so a cancelled box leaves the caller's values
    // untouched.
    if (form.ShowModal() != mrOk)
        return false;
    folder = form.Folder();
    // The caller gets the full path, not the bare name. It can be passed in again next time,
    // because FillList uses only its name part.
    fileName = form.ChosenPath();
    return true;
}

} // namespace talvex
