// The program: the main window is the start-up form.
#include "core/Globals.h"
#include "main/windows/MainWindow.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The regional settings are Spanish whatever the machine's locale is.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // The toolkit's own texts (the buttons of the message boxes) in Spanish.
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&toolkitTexts);
    const QString folder = QCoreApplication::applicationDirPath();
    Settings::setProgramFolder(folder);
    Globals::state().programFolder = folder;

    MainWindow principal;
    principal.Form_Load();
    // Another program of this user may now hand texts to the quote history hook.
    principal.listenForExportRequests();
    principal.show();
    // The first activation runs once the window is on the screen.
    QTimer::singleShot(0, &principal, [&principal] { principal.Form_Activate(); });
    return app.exec();
}
