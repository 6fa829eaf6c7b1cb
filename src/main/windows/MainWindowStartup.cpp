// Start-up, activation and close of the main window.
#include "main/windows/MainWindow.h"

#include "core/CompanyLookup.h"
#include "core/CurrentState.h"
#include "core/CurrentUser.h"
#include "core/FlagScope.h"
#include "core/Globals.h"
#include "core/SlotGuard.h"
#include "core/UserAccounts.h"
#include "core/windows/LoginWindow.h"
#include "core/windows/MissingDatabaseDialog.h"
#include "platform/PrivateFile.h"
#include "platform/ProgramDatabase.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/WindowPlace.h"
#include "widgets/FormLayout.h"

#include <QDir>
#include <algorithm>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

namespace {

void makeFolderWhenMissing(const QString &programFolder, const QString &name)
{
    // Any entry of that name, file or folder, is left as it is; the feature
    // that needs the folder says what is wrong with it.
    makePrivateFolder(QDir(programFolder).filePath(name));
}

// What a run ended by force (a transfer cut mid-body) left half-written
// where the program writes: nothing else would ever remove it.
void removeLeftovers(const QString &programFolder)
{
    removeLeftoverTemporaries(programFolder);
    for (const char *name : {"txt", "tmp", "mail"})
        removeLeftoverTemporaries(QDir(programFolder).filePath(QLatin1String(name)));
}

} // namespace

void MainWindow::Form_Load()
{
    guarded(ErrorPlace::StartupLoad, [this] { fillScreenArea(this); });
    guarded(ErrorPlace::StartupLoad, [this] { ScaleFormControls(this, 0); });
    guarded(ErrorPlace::StartupLoad, [this] { Pestanas_Click(7); });
    guarded(ErrorPlace::StartupLoad, [this] { DefinirGraficas(); });
    guarded(ErrorPlace::StartupLoad, [this] { CenterForm(this); });
    const QString folder = g().programFolder;
    guarded(ErrorPlace::StartupLoad, [&folder] { makeFolderWhenMissing(folder, QStringLiteral("tmp")); });
    guarded(ErrorPlace::StartupLoad, [&folder] { makeFolderWhenMissing(folder, QStringLiteral("mail")); });
    guarded(ErrorPlace::StartupLoad, [&folder] { removeLeftovers(folder); });

    const QString path = QDir(folder).filePath(QStringLiteral("base1.mdb"));
    Database::OpenStatus status = Database::OpenStatus::Ok;
    QString message;
    std::unique_ptr<Database> db = ProgramDatabase::open(path, &status, &message);
    if (!db) {
        if (status == Database::OpenStatus::NotFound) {
            Timer1->stop();
            // Kept alive to the end of the program, as the dialog never returns to the start-up.
            auto *dialog = new MissingDatabaseDialog(this);
            services().showModal(dialog);
        } else {
            // Running on without the database would fail at every step.
            services().msgBox(message, Msg::Critical, QStringLiteral("Atención"));
        }
        // Whatever way the dialog was closed, there is nothing to run without the file.
        services().exitProgram(status == Database::OpenStatus::NotFound ? 0 : 1);
        return;
    }
    g().db = std::move(db);

    guarded(ErrorPlace::StartupLoad, [] { OpenCompanies(); });
    // With no trading date stored the web download runs first. A database
    // that cannot be read skips it; the next step then reports the failure.
    bool noDates = false;
    if (guarded(ErrorPlace::StartupLoad, [&noDates] { noDates = !CurrentState::hasTradingDates(); }) && noDates)
        guarded(ErrorPlace::StartupLoad, [this] { mostrarImportinet(); });
    guarded(ErrorPlace::StartupLoad, [] { CurrentState::setNewestTradingDateCurrent(); });
}

void MainWindow::Form_Activate()
{
    if (!g().db)
        return;
    guarded(ErrorPlace::ActivateRefresh, [this] {
        g().internet = g().permitirInternet;
        Version->setText(versionCaption());
        Version->adjustSize(); // the label sizes itself to its caption
        ControlConFoco = List1;
        g().usuario = std::make_shared<CurrentUser>();
        OpenCompanies();
    });
    if (PrimeraVez == 1)
        return;
    PrimeraVez = 1;
    // The first chart is drawn before anyone has logged in, so it is drawn
    // for nobody: no user's holdings or operations may show on it.
    g().user = 0;
    {
        // Its chart is drawn behind the login window once that shows, so
        // that a long history does not keep the login waiting.
        FlagScope later(drawChartLater, true);
        guarded(ErrorPlace::FirstChart, [this] { setCurrentCompanyName(CompanyName(qualquier_valor())); });
    }
    // A login window that fails leaves nobody logged in: the program ends below.
    guarded(ErrorPlace::ShowLogin, [this] { mostrarLogin(); });
    guarded(ErrorPlace::ApplyUserSettings, [this] { Cargar_configuracion(); });
    if (g().user == 0)
        services().exitProgram(0);
}

bool MainWindow::mostrarLogin()
{
    LoginWindow login(this);
    mostrarModal(&login);
    return login.result() == QDialog::Accepted;
}

void MainWindow::Titulo_DblClick()
{
    // What the user changed in this run is stored before the login window
    // hands over another user's settings, or the same user's stored ones.
    storeUserSettings();
    if (mostrarLogin())
        Cargar_configuracion();
}

qint64 MainWindow::qualquier_valor()
{
    const std::vector<qint64> codes = CurrentState::companiesQuotedOnCurrentDate();
    if (codes.empty())
        return 0;
    const int count = int(codes.size());
    const int offset = std::clamp(int(services().random() * count), 0, count - 1);
    return codes[size_t(offset)];
}

void MainWindow::Form_QueryUnload() { storeUserSettings(); }

void MainWindow::storeUserSettings()
{
    if (!g().db)
        return;
    // One update of the user's row (none with nobody logged in); no copy of
    // the users table is kept.
    guarded(ErrorPlace::SaveUserSettings, [this] { UserAccounts::saveChartSettings(g().user, grabar_configuracion(), g().maximoDias); });
}
