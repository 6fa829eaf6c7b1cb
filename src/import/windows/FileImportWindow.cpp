#include "import/windows/FileImportWindow.h"

#include "core/ErrorReporter.h"
#include "core/FlagScope.h"
#include "core/MainWindowLink.h"
#include "core/SlotGuard.h"
#include "core/windows/FolderPicker.h"
#include "core/windows/UserDataDialog.h"
#include "import/DayFileImport.h"
#include "import/DayTableImport.h"
#include "import/ImportNotices.h"
#include "import/MailDayFiles.h"
#include "import/QuoteDates.h"
#include "import/StoredDays.h"
#include "import/windows/MailImportWindow.h"
#include "import/windows/WebDownloadWindow.h"
#include "platform/PrivateFile.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "text/SpanishDates.h"
#include "widgets/BoxText.h"
#include "widgets/FormLayout.h"
#include "widgets/HoverUnderline.h"
#include "widgets/LabelButton.h"
#include "widgets/LineShape.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSet>
#include <QUrl>
#include <optional>

namespace {

constexpr int kWidth = 6390;
constexpr int kHeight = 4050;

const QString kImportando = QStringLiteral("Importando");
// The notices of one import that its closing box lists one by one: as many
// lines as the box shows at once.
constexpr qsizetype kNoticeLines = 20;
// Where the full data history lies on the program's own site.
const QString kHistoryPath = QStringLiteral("/datos/2002/todo.exe");

template <class W> W *place(W *w, const char *name, const QRect &geometry)
{
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}

LabelButton *labelButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry,
                         const QColor &back, bool bold = false)
{
    auto *l = place(new LabelButton(caption, parent), name, geometry);
    if (back.isValid())
        l->setBackColor(back);
    l->setFont(windowFont(8, bold));
    return l;
}

QLabel *box(QWidget *parent, const char *name, const QRect &geometry, const QColor &back)
{
    auto *l = place(new QLabel(parent), name, geometry);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, back);
    l->setPalette(p);
    return l;
}


} // namespace

FileImportWindow::FileImportWindow(const QString &programFolder, QWidget *parent)
    : QDialog(parent), programFolder_(programFolder), storedAtOpen_(StoredDays::count())
{
    setObjectName(QStringLiteral("Importar"));
    setWindowTitle(QStringLiteral(" "));
    setFont(windowFont(8));
    setFixedSize(twipsToPixels(kWidth), twipsToPixels(kHeight));
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(128, 128, 255));
    setPalette(back);
    const QColor menuColour = QApplication::palette().color(QPalette::Button);

    Label13 = labelButton(this, "Label13", QStringLiteral("AUTOMATICA"), twipsRect(180, 135, 1875, 315),
                          QColor(224, 224, 224));
    Label1 = labelButton(this, "Label1", QStringLiteral("dbf/txt/email"), twipsRect(4710, 285, 1215, 285),
                         QColor(0, 192, 192));
    Label1->setForeColor(QColor(0, 64, 0));
    Label4 = labelButton(this, "Label4", QStringLiteral("x"), twipsRect(5895, 285, 330, 285), QColor(192, 192, 255), true);
    Label4->setAlignment(Qt::AlignCenter);
    Label3 = labelButton(this, "Label3", QStringLiteral("Importación"), twipsRect(90, 705, 2730, 300), QColor(0, 128, 0),
                         true);
    Label3->setForeColor(Qt::white);

    Label7 = labelButton(this, "Label7", QStringLiteral("E-Mail :"), twipsRect(180, 1290, 1350, 420), QColor(), true);
    Label7->setForeColor(Qt::blue);
    email = place(new QLineEdit(this), "email", twipsRect(1665, 1290, 2370, 285));
    // Configurar ends a pixel before Comprobar begins: they never touch.
    Label9 = labelButton(this, "Label9", QStringLiteral("Configurar"), twipsRect(4020, 1290, 870, 285), menuColour);
    Label8 = labelButton(this, "Label8", QStringLiteral("Comprobar"), twipsRect(4905, 1290, 960, 285), menuColour);

    Label2 = labelButton(this, "Label2", QStringLiteral("Directorio :"), twipsRect(195, 1785, 1350, 420), QColor(), true);
    Label2->setForeColor(Qt::blue);
    Text1 = place(new QLineEdit(this), "Text1", twipsRect(1680, 1785, 3255, 285));
    Label6 = labelButton(this, "Label6", QStringLiteral("Examinar"), twipsRect(4920, 1785, 930, 285), menuColour);

    // The two buttons are a little wider than drawn, so that their bold
    // captions fit in the fonts available here.
    Label10 = box(this, "Label10", twipsRect(1440, 2250, 1020, 375), Qt::white);
    Cancelar = labelButton(this, "Cancelar", QStringLiteral("Cancelar"), twipsRect(1500, 2310, 900, 255),
                           QColor(0, 192, 192), true);
    Label11 = box(this, "Label11", twipsRect(3975, 2220, 930, 375), Qt::white);
    Aceptar1 = labelButton(this, "Aceptar1", QStringLiteral("Aceptar"), twipsRect(4035, 2280, 810, 255),
                           QColor(0, 255, 255), true);
    Cancelar->setAlignment(Qt::AlignCenter);
    Aceptar1->setAlignment(Qt::AlignCenter);

    Label5 = box(this, "Label5", twipsRect(180, 2970, 6030, 375), QColor(192, 192, 255));
    Sobre = place(new QCheckBox(QStringLiteral("Sobreescribir datos"), this), "Sobre", twipsRect(270, 3030, 2400, 255));
    // Transparent: the band's colour shows around its caption.
    Sobre->setChecked(false);

    Label12 = labelButton(this, "Label12", QStringLiteral("Descargar datos 2.002"), twipsRect(180, 3600, 1875, 315),
                          QColor(224, 224, 224));

    Subralla[1] = new LineShape(this);
    Subralla[1]->setObjectName(QStringLiteral("Subralla"));
    Subralla[1]->setProperty("Index", 1);
    Subralla[1]->hide();

    for (LabelButton *l : {Label13, Label4, Label7, Label9, Label8, Label6, Cancelar, Aceptar1, Label12}) {
        l->setCursor(Qt::PointingHandCursor);
        fitText(l);
    }
    setTabOrder(Text1, email);

    connect(Aceptar1, &LabelButton::clicked, this, guardedSlot(ErrorPlace::FileImportAccept, [this] { Aceptar1_Click(); }));
    connect(Text1, &QLineEdit::returnPressed, this, guardedSlot(ErrorPlace::FileImportAccept, [this] { Aceptar1_Click(); }));
    connect(Cancelar, &LabelButton::clicked, this, [this] { Cancelar_Click(); });
    connect(Label4, &LabelButton::clicked, this, [this] { Label4_Click(); });
    connect(Label6, &LabelButton::clicked, this, guardedSlot(ErrorPlace::FileImportLabel6, [this] { Label6_Click(); }));
    connect(Label7, &LabelButton::clicked, this, guardedSlot(ErrorPlace::FileImportLabel7, [this] { Label7_Click(); }));
    connect(Label8, &LabelButton::clicked, this, guardedSlot(ErrorPlace::FileImportLabel8, [this] { Label8_Click(); }));
    connect(Label9, &LabelButton::clicked, this, guardedSlot(ErrorPlace::FileImportLabel9, [this] { Label9_Click(); }));
    connect(Label12, &LabelButton::clicked, this, guardedSlot(ErrorPlace::FileImportLabel12, [this] { Label12_Click(); }));
    connect(Label13, &LabelButton::clicked, this, guardedSlot(ErrorPlace::FileImportLabel13, [this] { Label13_Click(); }));
    for (LabelButton *l : {Aceptar1, Cancelar})
        connect(l, &LabelButton::mouseMoved, this,
                [this, l] { HoverUnderline(QStringLiteral("Subrallame"), l, Subralla[1]); });
    setMouseTracking(true);
}

bool FileImportWindow::showModal(QWidget *parent)
{
    FileImportWindow window(g().programFolder, parent);
    if (!guarded(ErrorPlace::FileImportLoad, [&window] { window.Form_Load(); }))
        return false;
    services().showModal(&window);
    return window.stopped_;
}

bool showFileImport(QWidget *parent) { return FileImportWindow::showModal(parent); }

void FileImportWindow::Form_Load()
{
    CurrentUser user;
    user.Update();
    showBoxText(email, user.email());
    if (MainWindowLink *link = mainWindowLink())
        setWindowIcon(link->windowIcon());
    CenterForm(this);
    Text1->setText(ImportaDe(programFolder_));
    Text1->setCursorPosition(int(Text1->text().size()));
    Text1->setFocus();
}

void FileImportWindow::runImport()
{
    // The folder as it stands now: the box shows the days while they import.
    const QString typed = Text1->text();
    const QString folder = QDir::fromNativeSeparators(typed);
    const FlagScope running(importing_, true);
    FileImportHooks hooks;
    hooks.sobre = [this] { return Sobre->isChecked(); };
    hooks.showProgress = [this](const QString &day) {
        Label2->setText(kImportando);
        Text1->setText(day);
    };
    hooks.processEvents = [] { QCoreApplication::processEvents(); };
    notStored_.clear();
    stopped_ = false;
    hooks.notStored = [this](const QDate &day, const DatabaseError &failure, const QString &file) {
        notStored_.add(day, failure, file);
        if (dayNotStoredProbe)
            dayNotStoredProbe();
    };
    hooks.retryLocked = [this](const QDate &day, const QString &file) { return retryLocked(day, file); };
    hooks.stopped = [this] { return stopped_; };
    // What the import passed over is told in one box at its end; a retry of
    // the days not stored tells only what was not told before.
    QSet<QString> told;
    ImportNotices::NoticeList notices(kNoticeLines);
    hooks.tell = [&told, &notices](const QString &notice) {
        if (!told.contains(notice)) {
            told.insert(notice);
            notices.add(notice);
        }
    };
    ImportarTicker(folder, hooks);
    GuardarImporta(programFolder_, typed);
    Importar_(folder, ImportKind::DBASE, hooks);
    Importar_(folder, ImportKind::TXT, hooks);
    for (;;) {
        if (!notices.isEmpty())
            services().msgBox(notices.text(), int(Msg::OKOnly) + int(Msg::Exclamation),
                              QStringLiteral("Atención"));
        notices = ImportNotices::NoticeList(kNoticeLines);
        if (!retryDaysNotStored())
            break;
        const QStringList files = notStored_.files();
        notStored_.clear();
        stopped_ = false;
        // A ticker list not stored (the import stopped at it, say) is still
        // in the folder: its tickers go in before the days again.
        ImportarTicker(folder, hooks);
        importWalkedFiles(files, hooks);
    }
}

bool FileImportWindow::retryLocked(const QDate &day, const QString &file)
{
    // The ticker list comes before every day: a stop there imports none.
    const QString what = day.isValid()
                             ? QStringLiteral("el día ") + shortDateText(day)
                             : QStringLiteral("la lista de tickers ") + ImportNotices::shownFileName(file);
    const QString text =
        QStringLiteral("La base de datos está bloqueada por otro programa y no se ha podido guardar %1.\r\n"
                       "Pulse Reintentar para intentarlo de nuevo, o Cancelar para interrumpir la importación: no se "
                       "importará nada más y los archivos que falten por importar se quedarán en su carpeta.")
            .arg(what);
    if (services().msgBox(text, int(Msg::RetryCancel) + int(Msg::Exclamation), QStringLiteral("Atención")) ==
        Msg::Retry)
        return true;
    stopped_ = true;
    return false;
}

bool FileImportWindow::retryDaysNotStored()
{
    if (notStored_.isEmpty())
        return false;
    const QString summary = notStored_.summary();
    // Logged as any failure the program traps, but at every import: the
    // user may not silence a summary of days lost.
    LogError(ErrorPlace::FileImportDays, notStored_.firstCode(), summary);
    const QString question = QStringLiteral("\r\n\r\nPulse Reintentar para importar esos días de nuevo, o Cancelar "
                                            "para dejarlos sin importar.");
    return services().msgBox(summary + question, int(Msg::RetryCancel) + int(Msg::Critical),
                             QStringLiteral("Atención")) == Msg::Retry;
}

void FileImportWindow::Aceptar1_Click()
{
    if (importing_)
        return;
    runImport();
    close();
}

void FileImportWindow::Cancelar_Click() { close(); }

void FileImportWindow::Label4_Click() { close(); }

void FileImportWindow::Label6_Click()
{
    if (importing_)
        return;
    if (const std::optional<QString> chosen = FolderPicker::choose())
        Text1->setText(QDir::toNativeSeparators(*chosen));
}

void FileImportWindow::Label7_Click()
{
    if (!importing_)
        showMailImport(this);
}

void FileImportWindow::Label8_Click()
{
    if (importing_)
        return;
    showMailImport(this);
    const QString folder = QDir::fromNativeSeparators(Text1->text());
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        services().msgBox(QStringLiteral("Subdirectorio no valido"), int(Msg::OKOnly) + int(Msg::Critical),
                          QStringLiteral("Atención"));
        return;
    }
    // The mailed days are taken only from the user's own folder: files that
    // someone else could have put or swapped there are never imported.
    const QString mail = QDir(programFolder_).filePath(QStringLiteral("mail"));
    QString problem;
    if (!makePrivateFolder(mail, &problem)) {
        services().msgBox(problem, int(Msg::OKOnly) + int(Msg::Critical), QStringLiteral("Atención"));
        return;
    }
    moveMailDayFiles(mail, folder);
    Aceptar1_Click();
}

void FileImportWindow::Label9_Click()
{
    if (importing_)
        return;
    UserDataDialog dialog(this);
    services().showModal(&dialog);
}

void FileImportWindow::Label12_Click()
{
    QString site = Settings::text(QStringLiteral("sites/program"));
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    // Opened by the desktop as any web address; the program runs nothing it
    // downloads.
    openWebAddress(QUrl(site + kHistoryPath));
}

void FileImportWindow::Label13_Click()
{
    if (importing_)
        return;
    // A download the user stopped at another program's lock is a stop of
    // this window's too: closing it waits for that lock no more.
    if (WebDownloadWindow::showModal(programFolder_))
        stopped_ = true;
    close();
}

void FileImportWindow::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    // Once the user chose not to wait for another program's lock, nothing
    // waits for it again: with no day stored there is no newer day to make
    // current, and with days stored the date is written at once or not at
    // all.
    const bool daysStored = StoredDays::count() != storedAtOpen_;
    if (stopped_ && !daysStored)
        return;
    guarded(ErrorPlace::FileImportUnload, [this] { makeNewestDayCurrent(!stopped_); });
}

void makeNewestDayCurrent(bool waitForLock)
{
    // Told in words, and the program goes on: no box that could end it over
    // a date.
    if (const QString why = QuoteDates().makeNewestCurrent(waitForLock); !why.isEmpty())
        services().msgBox(why, int(Msg::OKOnly) + int(Msg::Exclamation), QStringLiteral("Atención"));
}

void FileImportWindow::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    // Showing a dialog hands its focus box a Tab focus, which selects a line
    // edit's whole text; the folder box keeps the caret after the folder, so
    // that the first key typed does not wipe it.
    if (visible)
        Text1->setCursorPosition(int(Text1->text().size()));
}

void FileImportWindow::done(int result)
{
    if (importing_)
        return;
    Form_Unload();
    QDialog::done(result);
}

void FileImportWindow::closeEvent(QCloseEvent *event)
{
    if (importing_) {
        event->ignore();
        return;
    }
    Form_Unload();
    QDialog::closeEvent(event);
}

void FileImportWindow::mouseMoveEvent(QMouseEvent *event)
{
    HoverUnderline(QString(), nullptr, Subralla[1]);
    QDialog::mouseMoveEvent(event);
}
