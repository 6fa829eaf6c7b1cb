// Start-up, activation and close of the main window.
#include "main/windows/MainWindow.h"

#include "core/Globals.h"
#include "core/windows/MissingDatabaseDialog.h"
#include "core/CurrentUser.h"
#include "core/windows/LoginWindow.h"
#include "core/ErrorReporter.h"
#include "core/SlotGuard.h"
#include "widgets/FormLayout.h"
#include "core/CompanyLookup.h"
#include "platform/ProgramDatabase.h"
#include "platform/Recordset.h"
#include "platform/Services.h"

#include <QDir>
#include <algorithm>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTimer>

namespace {

void makeFolderWhenMissing(const QString &programFolder, const QString &name)
{
    // Any entry of that name, file or folder, is left as it is.
    if (!QFileInfo::exists(QDir(programFolder).filePath(name)))
        QDir(programFolder).mkdir(name);
}

const QString kFechasSql = QStringLiteral("Select * From Fechas Order by Fecha");

} // namespace

void MainWindow::Form_Load()
{
    guarded([this] {
        const QRect screenArea = screen()->geometry();
        setGeometry(0, 0, screenArea.width(), screenArea.height());
    });
    guarded([this] { ScaleFormControls(this, 0); });
    guarded([this] { Pestanas_Click(7); });
    guarded([this] { DefinirGraficas(); });
    guarded([this] { CenterForm(this); });
    const QString folder = g().programFolder;
    guarded([&folder] { makeFolderWhenMissing(folder, QStringLiteral("tmp")); });
    guarded([&folder] { makeFolderWhenMissing(folder, QStringLiteral("mail")); });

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

    guarded([] { OpenCompanies(); });
    Recordset actual;
    Recordset fechas;
    guarded([&] {
        actual = Recordset::table(gDB(), QStringLiteral("Usuario_actual"));
        fechas = Recordset::query(gDB(), kFechasSql);
    });
    guarded([&] {
        if (fechas.isOpen() && fechas.bof()) {
            mostrarImportinet();
            fechas = Recordset::query(gDB(), kFechasSql);
        }
    });
    guarded([&] {
        fechas.MoveLast();
        const QVariant newest = fechas.field(QStringLiteral("Fecha"));
        actual.Edit();
        actual.setField(QStringLiteral("fecha_Actual"), newest);
        actual.Update();
    });
}

void MainWindow::Form_Activate()
{
    if (!g().db)
        return;
    try {
        g().internet = g().permitirInternet;
        Version->setText(versionCaption());
        Version->adjustSize(); // the label sizes itself to its caption
        ControlConFoco = List1;
        g().usuario = std::make_shared<CurrentUser>();
        OpenCompanies();
    } catch (...) {
        ReportError(g().errLugar);
    }
    if (PrimeraVez == 1)
        return;
    PrimeraVez = 1;
    // The first chart is drawn before anyone has logged in, so it is drawn
    // for nobody: no user's holdings or operations may show on it.
    g().user = 0;
    try {
        Text1->setText(CompanyName(qualquier_valor()));
    } catch (...) {
        ReportError(g().errLugar);
    }
    mostrarLogin();
    try {
        Cargar_configuracion();
    } catch (...) {
        ReportError(g().errLugar);
    }
    if (g().user == 0)
        services().exitProgram(0);
}

void MainWindow::mostrarLogin()
{
    LoginWindow login(this);
    mostrarModal(&login);
}

qint64 MainWindow::qualquier_valor()
{
    Recordset rs = Recordset::query(
        gDB(), QStringLiteral("SELECT bolsa_de_un_dia.VALOR AS VALOR, Codigo_Empresas.Abreviatura3 AS Abreviatura3"
                              " FROM bolsa_de_un_dia INNER JOIN Codigo_Empresas ON bolsa_de_un_dia.VALOR = Codigo_Empresas.Codigo "
                              " ORDER BY Codigo_Empresas.Nombre"));
    const int count = rs.RecordCount();
    if (count == 0)
        return 0;
    int offset = int(services().random() * count);
    offset = std::clamp(offset, 0, count - 1);
    rs.MoveFirst();
    rs.Move(offset);
    return rs.field(QStringLiteral("VALOR")).toLongLong();
}

void MainWindow::Form_QueryUnload()
{
    if (!g().db)
        return;
    try {
        const qint64 user = g().user;
        g().bolsa = Recordset::table(gDB(), QStringLiteral("Usuario"));
        g().bolsa.FindFirst([user](const Recordset &r) { return r.integer(QStringLiteral("clave")) == user; });
        if (g().bolsa.NoMatch())
            return;
        g().bolsa.Edit();
        g().bolsa.setField(QStringLiteral("Configuracion"), grabar_configuracion());
        g().bolsa.setField(QStringLiteral("Maximo_dias"), g().maximoDias);
        g().bolsa.Update();
    } catch (...) {
        ReportError(g().errLugar);
    }
}
