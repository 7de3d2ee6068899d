/*
 * Sets up the application object: its constructor loads the Spanish Qt texts, its notify wraps
 * event delivery in a guard, and the reporter shows messages in a box or on standard error.
 */
#include "controls/runtime/Application.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

#include <cstdio>

namespace talvex {

TalvexApplication::TalvexApplication(int& argc, char** argv) : QApplication(argc, argv) { InstallQtSpanish(*this); }

bool TalvexApplication::notify(QObject* receiver, QEvent* event)
{
    // Stays false when the delivery throws, so Qt is told that the event was not handled.
    bool result = false;
    Guard::run([&] { result = QApplication::notify(receiver, event); });
    return result;
}

QStringList QtSpanishFolders(const QString& ProgramFolder)
{
    // A program in /opt/x/bin gives /opt/x/share/talvex/translations as the second folder.
    return {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
            QDir::cleanPath(ProgramFolder + QStringLiteral("/../share/talvex/translations"))};
}

QString LoadQtSpanish(QTranslator& Translator, const QStringList& Folders)
{
    for (const QString& folder : Folders)
        if (Translator.load(QStringLiteral("qtbase_es"), folder))
            return folder;
    return QString();
}

bool InstallQtSpanish(QCoreApplication& app)
{
    // Qt keeps just a pointer to an installed translator, so the application owns it and it lives
    // as long as needed; a failed load deletes it at once.
    auto* translator = new QTranslator(&app);
    if (LoadQtSpanish(*translator, QtSpanishFolders(QCoreApplication::applicationDirPath())).isEmpty()) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void MessageBoxReporter::report(const QString& message)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QString line = message;
        // The pair goes first so that "a\r\nb" becomes "a b" with no carriage return left over,
        // and the message takes one line.
        line.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
        std::fprintf(stderr, "%s: %s\n", program.toLocal8Bit().constData(), line.toLocal8Bit().constData());
        return;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Keeps a message containing angle brackets from being read as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace talvex
