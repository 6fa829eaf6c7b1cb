#include "import/windows/WebDownloadWindow.h"

#include "core/SlotGuard.h"
#include "core/windows/AddCompanyDialog.h"
#include "import/ClosingPriceDownload.h"
#include "import/QuoteDates.h"
#include "import/StoreRetry.h"
#include "import/WebDayFileImport.h"
#include "platform/Database.h"
#include "platform/EventTurns.h"
#include "platform/HttpDownload.h"
#include "platform/PrivateFile.h"
#include "platform/Services.h"
#include "text/Colors.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"
#include "widgets/LineShape.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

namespace Net = ClosingPriceDownload;

// Item data of a day of the list: a day delivered keeps none until its
// import has dealt with its file (stored it, or found nothing to store and
// removed it); a day that no service delivered has no file.
constexpr int kFileDealtWith = 1;
constexpr int kNotDelivered = 2;

const QString kTitle = QStringLiteral("  I m p o r t a c i ó n      A u t o m á t i c a.            (I n t e r n e t)");
const QString kConnecting = QStringLiteral(" E s t a b l e c i e n d o     C o n e x i ó n . . .");
const QString kNothingToList = QStringLiteral(" N o   s e   e n c u e n t r a n   d a t o s   n u e v o s");
const QString kFetching = QStringLiteral(" R e c u p e r a n d o    I n f o r m a c i ó n . . . ");
const QString kImporting = QStringLiteral(" I m p o r t a n d o    D a t o s ...");
const QString kFinished = QStringLiteral(" I m p o r t a c i ó n    F i n a l i z a d a.");
const QString kNothingDelivered = QStringLiteral(" N o   s e   e n c u e n t r a n    d a t o s    n u e v o s.");
const QString kNoService = QStringLiteral(
    " No hay ningún servicio de descarga configurado: indique download/service1, download/service2 o "
    "download/service3 en tolvena.ini.");

// The window's spaced-out lettering of its final lines: a blank between
// letters, and so three between words.
QString spacedOut(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (!out.isEmpty())
            out += QLatin1Char(' ');
        out += c;
    }
    return out;
}

// The final line of a run that brought no day because transfers failed,
// naming why on a line of its own, so that the label never wraps inside a
// spaced-out word. Two reasons fit that line; `fallo` holds every one.
QString failedStatus(const QStringList &reasons)
{
    constexpr int kNamed = 2;
    const QString why = spacedOut(reasons.mid(0, kNamed).join(QStringLiteral(", ")));
    return QLatin1Char(' ') + spacedOut(QStringLiteral("No se han podido descargar los datos:")) + QLatin1Char('\n') +
           QLatin1Char(' ') + why + (reasons.size() > kNamed ? QStringLiteral(" . . .") : QStringLiteral("."));
}

// The status while a day is asked of a service.
QString fetchingStatus(const QDate &day, int service, int entry, int total)
{
    return QStringLiteral(" Recuperando el día %1 del servicio %2 (%3 de %4)...")
        .arg(ClosingPriceDownload::dayText(day))
        .arg(service)
        .arg(entry)
        .arg(total);
}

// The window shown by showModal while it is open.
WebDownloadWindow *shownWindow = nullptr;

// Window size in twips: the first height shows the run, the enlarged one
// reaches the line Limitebajo and shows the three day lists.
constexpr int kWidth = 8100;
constexpr int kInner = kWidth - 480; // between the side margins
constexpr int kFirstHeight = 3960;
constexpr int kLowerEdge = 7200;
constexpr int kDateListWidth = 1560;

// A rectangle given in twips, in pixels.
QRect box(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    return l;
}

QFrame *shape(QWidget *parent, const char *name, const QRect &geometry, quint32 colour)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setGeometry(geometry);
    f->setFrameShape(QFrame::Box);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, colorFromNumber(colour));
    f->setPalette(p);
    return f;
}

QListWidget *dayList(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    // A run adds a day at a time to lists of thousands, and every addition
    // lays the list out again: with one size for every entry that takes no
    // measuring of each entry's text. An entry wider than the list is cut
    // with "..." (a failed day's tooltip holds its whole text).
    l->setUniformItemSizes(true);
    return l;
}

} // namespace

WebDownloadWindow::WebDownloadWindow(const QString &programFolder, QWidget *parent)
    : QDialog(parent), programFolder_(programFolder)
{
    setObjectName(QStringLiteral("Importinet"));
    setWindowTitle(QStringLiteral("Tolvena Pelmaro"));
    setFixedSize(twipsToPixels(kWidth), twipsToPixels(kFirstHeight));

    Label2 = label(this, "Label2", kTitle, box(0, 0, kWidth, 420));
    QFont titleFont = Label2->font();
    titleFont.setBold(true);
    Label2->setFont(titleFont);
    Label2->setAutoFillBackground(true);
    QPalette titlePalette = Label2->palette();
    titlePalette.setColor(QPalette::Window, colorFromNumber(0x00800000));
    titlePalette.setColor(QPalette::WindowText, colorFromNumber(0x00FFFFFF));
    Label2->setPalette(titlePalette);

    // Two lines high, for the longest status; the day below is empty then.
    Label1 = label(this, "Label1", QString(), box(240, 540, kInner, 600));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setWordWrap(true);
    DIA = label(this, "DIA", QString(), box(240, 900, 3000, 300));
    site = label(this, "site", QStringLiteral("0"), box(kWidth - 960, 900, 720, 300));
    site->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Shape1 = shape(this, "Shape1", box(240, 1260, kInner, 270), 0x00000000);
    Shape2 = shape(this, "Shape2", box(240, 1260, 0, 270), 0x00E0E0E0);
    Shape2->setFrameShape(QFrame::NoFrame);
    Shape2->setAutoFillBackground(true);
    Shape1->raise();
    sape2 = shape(this, "sape2", box(240, 1620, (kInner - 120) / 2, 150), 0x0000FF00);
    sape3 = shape(this, "sape3", box(360 + (kInner - 120) / 2, 1620, (kInner - 120) / 2, 150), 0x00C0C000);

    Manual = new QFrame(this);
    Manual->setObjectName(QStringLiteral("Manual"));
    Manual->setGeometry(box(240, 1920, kInner, 1140));
    Manual->setFrameShape(QFrame::StyledPanel);
    Label3 = label(Manual, "Label3", QStringLiteral("I n d i q u e   e l    r a n g o   d e   f e c h a s   q u e    d e s e a   i m p o r t a r"), box(120, 90, kInner - 240, 300));
    FechaIn = new QLineEdit(Manual);
    FechaIn->setObjectName(QStringLiteral("FechaIn"));
    FechaIn->setGeometry(box(120, 540, 1560, 360));
    FechaFin = new QLineEdit(Manual);
    FechaFin->setObjectName(QStringLiteral("FechaFin"));
    FechaFin->setGeometry(box(1800, 540, 1560, 360));
    Command2 = new QPushButton(QStringLiteral("A c e p t a r"), Manual);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(box(kInner - 1800, 510, 1680, 420));
    Command2->setAutoDefault(false);
    Manual->hide();

    Label4 = new LabelButton(QStringLiteral("Ver detalles"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(box(240, 3360, 1500, 300));
    Label4->setForeColor(colorFromNumber(0x00800000));
    Label4->setCursor(Qt::PointingHandCursor);

    Command1 = new QPushButton(QStringLiteral("C A N C E L A R"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(box(kWidth - 2160, 3270, 1920, 450));

    // List1 and Ok hold dates only; fallo also says why a day failed.
    List1 = dayList(this, "List1", box(240, 4080, kDateListWidth, 2880));
    Ok = dayList(this, "Ok", box(360 + kDateListWidth, 4080, kDateListWidth, 2880));
    fallo = dayList(this, "fallo", box(480 + 2 * kDateListWidth, 4080, kInner - 240 - 2 * kDateListWidth, 2880));

    Limitebajo = new LineShape(this);
    Limitebajo->setObjectName(QStringLiteral("Limitebajo"));
    Limitebajo->setPoints(0, twipsToPixels(kLowerEdge) - 1, twipsToPixels(kWidth), twipsToPixels(kLowerEdge) - 1);

    connect(Command1, &QPushButton::clicked, this, [this] { guarded(ErrorPlace::WebDownloadStart, [this] { Command1_Click(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { guarded(ErrorPlace::WebDownloadCancel, [this] { Command2_Click(); }); });
    connect(Label4, &LabelButton::clicked, this, &WebDownloadWindow::Label4_Click);
}

WebDownloadWindow::~WebDownloadWindow() = default;

WebDownloadWindow *WebDownloadWindow::openWindow() { return shownWindow; }

bool WebDownloadWindow::showModal(const QString &programFolder)
{
    if (shownWindow) {
        shownWindow->raise();
        shownWindow->activateWindow();
        return false;
    }
    WebDownloadWindow window(programFolder);
    shownWindow = &window;
    struct Forget {
        ~Forget() { shownWindow = nullptr; }
    } forget;
    // Queued, so that the run starts once the modal show has put the window
    // on screen: the user sees it from the first day and can stop it.
    QMetaObject::invokeMethod(
        &window, [&window] { guarded(ErrorPlace::WebDownloadLoad, [&window] { window.Form_Load(); }); }, Qt::QueuedConnection);
    services().showModal(&window);
    return window.stoppedAtLock();
}

void WebDownloadWindow::Form_Load()
{
    net_ = std::make_unique<QuoteDates>();
    FechaIn->setText(Net::dayText(net_->UltFecha(QDate(2000, 1, 1))));
    FechaFin->setText(Net::dayText(services().today()));
    Importando();
}

void WebDownloadWindow::Importando()
{
    if (isRunning() || !startRun())
        return;
    fillDayList(Net::automaticDays(net_->UltFecha(QDate(2000, 1, 1)), services().today()));
    runPasses();
}

void WebDownloadWindow::Command1_Click()
{
    switch (phase_) {
    case Phase::Idle:
        close();
        return;
    case Phase::Fetching:
        // The transfer under way ends now, and with it the run: the days
        // delivered before it are not imported.
        stopRequested_ = true;
        AbortDownload();
        break;
    case Phase::Importing:
        stopRequested_ = true;
        break;
    }
    closeWhenDone_ = true;
}

void WebDownloadWindow::reject()
{
    if (isRunning())
        Command1_Click();
    else
        QDialog::reject();
}

void WebDownloadWindow::Command2_Click()
{
    if (isRunning())
        return;
    const QDate first = Net::readTypedDate(FechaIn->text());
    if (!first.isValid()) {
        services().msgBox(QStringLiteral("No parece una fecha correcta"), int(Msg::OKOnly) + int(Msg::Critical),
                          QStringLiteral("Atención"));
        FechaIn->setFocus();
        return;
    }
    const QDate last = Net::readTypedDate(FechaFin->text());
    if (!last.isValid()) {
        services().msgBox(QStringLiteral("No parece una fecha correcta"), int(Msg::OKOnly) + int(Msg::Critical),
                          QStringLiteral("Atención"));
        FechaFin->setFocus();
        return;
    }
    fillDayList(Net::rangeDays(first, last));
    Manual->hide();
    if (!startRun())
        return;
    runPasses();
}

void WebDownloadWindow::Label4_Click() { setFixedHeight(Limitebajo->Y1() + 1); }

void WebDownloadWindow::importFetchedDays(const QList<QDate> &days)
{
    if (isRunning() || !startRun())
        return;
    fillDayList(days);
    phase_ = Phase::Importing;
    setStatus(kImporting);
    importPass(List1->count());
    if (!stopRequested_)
        setStatus(kFinished);
    removeFilesNotStored(List1->count());
    DIA->clear();
    finishRun();
}

bool WebDownloadWindow::startRun()
{
    // The days are downloaded into txt and read back from there: nothing
    // is fetched when that folder is not the user's own.
    QString problem;
    if (!makePrivateFolder(QDir(programFolder_).filePath(QStringLiteral("txt")), &problem)) {
        setStatus(QLatin1Char(' ') + problem);
        services().msgBox(problem, int(Msg::OKOnly) + int(Msg::Critical), QStringLiteral("Atención"));
        finishRun();
        return false;
    }
    phase_ = Phase::Fetching;
    stopRequested_ = false;
    failureReasons_.clear();
    askedInRun_.clear();
    notAsked_.clear();
    busy_ = std::make_unique<BusyCursor>();
    setStatus(kConnecting);
    return true;
}

void WebDownloadWindow::fillDayList(const QList<QDate> &days)
{
    List1->clear();
    for (const QDate &day : days)
        List1->addItem(Net::dayText(day));
}

void WebDownloadWindow::runPasses()
{
    const int n = List1->count();
    if (n == 0) {
        setStatus(kNothingToList);
        Manual->show();
        fillPhaseBar(sape2);
        fillPhaseBar(sape3);
        finishRun();
        return;
    }
    if (!Net::anyServiceConfigured()) {
        // Nothing could arrive: say what to set instead of "no new data".
        setStatus(kNoService);
        finishRun();
        return;
    }

    fillPhaseBar(sape2);
    setStatus(kFetching);
    const int fetched = fetchPass();
    if (!stopRequested_) {
        phase_ = Phase::Importing;
        setStatus(kImporting);
        importPass(fetched);
    }
    // However the run ends, no file of a day it fetched and did not store
    // stays in txt.
    removeFilesNotStored(fetched);
    if (stopRequested_) {
        DIA->clear();
        finishRun();
        return;
    }

    int undelivered = 0;
    for (int i = 0; i < n; ++i)
        undelivered += List1->item(i)->data(Qt::UserRole).toInt() == kNotDelivered ? 1 : 0;
    if (undelivered < n)
        setStatus(kFinished);
    else if (failureReasons_.isEmpty())
        setStatus(kNothingDelivered);
    else
        setStatus(failedStatus(failureReasons_));
    DIA->clear();
    fillPhaseBar(sape3);
    finishRun();
}

// Pass 1: each day from the first service that delivers it. Returns the
// number of entries dealt with, fewer than all when the user stopped the
// run; the day whose transfer was aborted is marked as not delivered, but
// is not listed as failed.
int WebDownloadWindow::fetchPass()
{
    const int n = List1->count();
    int i = 0;
    for (; i < n && !stopRequested_; ++i) {
        QListWidgetItem *entry = List1->item(i);
        const QDate day = Net::readTypedDate(entry->text());
        setProgress(i + 1, n);
        QCoreApplication::processEvents();
        if (stopRequested_)
            break;
        DIA->setText(entry->text());
        const Net::DayFetch fetch = Net::fetchDay(day, Net::dayFilePath(programFolder_, day), [&](int service) {
            if (stopRequested_)
                return false;
            setStatus(fetchingStatus(day, service, i + 1, n));
            return true;
        });
        if (fetch.service > 0) {
            site->setText(QString::number(fetch.service));
            continue;
        }
        entry->setData(Qt::UserRole, kNotDelivered);
        if (stopRequested_)
            return i + 1;
        addFailedDay(day, Net::failureDetails(fetch));
        for (const QString &reason : Net::failureReasons(fetch))
            if (!failureReasons_.contains(reason))
                failureReasons_ << reason;
    }
    return i;
}

// A day in `fallo`; one the services failed to give (not one they have no
// file of) says why after the day.
void WebDownloadWindow::addFailedDay(const QDate &day, const QString &why)
{
    if (why.isEmpty()) {
        fallo->addItem(Net::dayText(day));
        return;
    }
    auto *item = new QListWidgetItem(Net::dayText(day) + QStringLiteral(": ") + why, fallo);
    item->setToolTip(item->text());
}

// Pass 2: the delivered days of the first `fetched` entries into the quotes
// table, a day at a time, until the user stops the run: the days not yet
// imported are left out.
void WebDownloadWindow::importPass(int fetched)
{
    const int n = List1->count();
    for (int i = 0; i < fetched; ++i) {
        QListWidgetItem *entry = List1->item(i);
        if (entry->data(Qt::UserRole).toInt() == kNotDelivered)
            continue;
        const QDate day = Net::readTypedDate(entry->text());
        setProgress(i + 1, n);
        DIA->setText(entry->text());
        QCoreApplication::processEvents();
        if (stopRequested_)
            return;
        bool imported = false;
        QString why;
        // A day that cannot be stored (another copy holding the database's
        // lock past the wait, say) is rolled back and its file kept while the
        // box may still be answered; the box names the day and why,
        // "Reintentar" imports the day again from its file, and otherwise the
        // day is listed with why, even once the user has silenced the box,
        // and the run goes on. Its file goes when the run ends.
        guarded(ErrorPlace::WebDownloadDay, [&] {
            try {
                storeRetrying(
                    [&] {
                        why.clear();
                        imported = Importa_txt_inet(
                            Net::dayFilePath(programFolder_, day), day,
                            [this](const QString &ticker) { return askForCompany(ticker); }, &why);
                    },
                    [&] {
                        const ReportedError reported = ReportErrorAbout(g().errLugar, Net::dayText(day));
                        why = reported.description;
                        return reported.retry;
                    });
                entry->setData(Qt::UserRole, kFileDealtWith);
            } catch (const DatabaseError &e) {
                // Told by the box, and listed below with why. The user did not
                // wait for the lock any longer: nothing after the run does.
                if (e.lockedOut())
                    stoppedAtLock_ = true;
            } catch (...) {
                // Told by the box, and listed below with why.
            }
        });
        if (imported)
            Ok->addItem(Net::dayText(day));
        else
            addFailedDay(day, why);
    }
}

// A run leaves no file behind of the days it fetched and did not store:
// among the first `fetched` entries of the day list, those delivered whose
// import did not deal with their file (not reached after a stop, or kept out
// of the table). Years of days take a while to remove, a removal on a disk
// that syncs slowly more, so the window's events run whenever
// EventTurns::StepMs have passed since they last did; the run is not over
// until the last file is gone, so no other run reads or fetches into txt
// meanwhile.
void WebDownloadWindow::removeFilesNotStored(int fetched)
{
    EventTurns turns([] { QCoreApplication::processEvents(); });
    for (int i = 0; i < fetched; ++i) {
        QListWidgetItem *entry = List1->item(i);
        if (entry->data(Qt::UserRole).isValid())
            continue;
        QFile::remove(Net::dayFilePath(programFolder_, Net::readTypedDate(entry->text())));
        entry->setData(Qt::UserRole, kFileDealtWith);
        if (fileRemovedProbe)
            fileRemovedProbe();
        turns.afterPiece();
    }
}

// A run shows the add-company dialog for the first few unknown tickers only,
// once each: a file naming many would otherwise hold the user in dialog after
// dialog, with CANCELAR out of reach, and a ticker declined on one day stays
// unknown on every later day. The tickers passed over are told once when the
// run ends.
bool WebDownloadWindow::askForCompany(const QString &ticker)
{
    // The company table compares tickers without regard to letter case.
    const QString key = ticker.toUpper();
    if (askedInRun_.contains(key))
        return false;
    if (askedInRun_.size() >= kAskedPerRun) {
        notAsked_.insert(key);
        return false;
    }
    askedInRun_.insert(key);
    AddCompanyDialog dialog(this);
    dialog.ABREVIATURA3->setText(ticker);
    services().showModal(&dialog);
    return true;
}

void WebDownloadWindow::tellTickersNotAsked()
{
    if (notAsked_.isEmpty())
        return;
    const QString text =
        notAsked_.size() == 1
            ? QStringLiteral("... y 1 ticker más que no está en la tabla de empresas: no se ha preguntado por él y sus "
                             "cotizaciones no se han importado.")
            : QStringLiteral("... y %1 tickers más que no están en la tabla de empresas: no se ha preguntado por ellos "
                             "y sus cotizaciones no se han importado.")
                  .arg(notAsked_.size());
    notAsked_.clear();
    services().msgBox(text, int(Msg::OKOnly) + int(Msg::Information), QStringLiteral("Atención"));
}

void WebDownloadWindow::finishRun()
{
    busy_.reset();
    tellTickersNotAsked();
    Command1->setText(QStringLiteral("Aceptar"));
    phase_ = Phase::Idle;
    if (closeWhenDone_)
        close();
}

void WebDownloadWindow::setStatus(const QString &text) { Label1->setText(text); }

void WebDownloadWindow::setProgress(int done, int total)
{
    Shape2->resize(qRound(double(Shape1->width()) / total * done), Shape2->height());
}

void WebDownloadWindow::fillPhaseBar(QFrame *bar) { bar->setAutoFillBackground(true); }
