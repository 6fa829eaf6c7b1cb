// The web download window: lists the days from the newest stored trading
// date to yesterday (or a typed range), fetches each day's closing prices
// from the first service that delivers them and imports the files. The run
// goes on while the window is on screen: the status names the day and the
// service being asked, and the button stops the run, aborting the transfer
// under way.
#pragma once

#include <QDate>
#include <QDialog>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

class BusyCursor;
class QuoteDates;
class LabelButton;
class LineShape;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class WebDownloadWindow : public QDialog {
    Q_OBJECT
public:
    explicit WebDownloadWindow(const QString &programFolder, QWidget *parent = nullptr);
    ~WebDownloadWindow() override;

    // Shows the window modally; its load handler (and so the automatic run)
    // starts once the window is on screen, and the call returns when the
    // user has closed it: true when a day was left unstored because the user
    // did not wait for another program's lock any longer, so that nothing
    // after the window waits for that lock. While a window shown this way is
    // open, a second call only brings that one to the front (and returns
    // false): one download at a time.
    static bool showModal(const QString &programFolder);
    // The window shown by showModal while it is open, or null.
    static WebDownloadWindow *openWindow();

    void Form_Load();
    // The run with the automatic day list.
    void Importando();
    // Closes the window; during a run, stops it first and the window closes
    // when the run has ended. A stop while the days are fetched aborts the
    // transfer under way and imports none of the days; a stop while they are
    // imported keeps the days imported before it. However a run ends, the
    // files of the days it fetched and did not store are removed.
    void Command1_Click();
    void Command2_Click();
    void Label4_Click();
    // The second pass of a run alone, over the day files of `days` that lie
    // in txt already: each is imported and listed as a run lists it.
    void importFetchedDays(const QList<QDate> &days);

    bool isRunning() const { return phase_ != Phase::Idle; }
    // True once a day of this window's runs was left unstored because
    // another program's lock kept it out and the user did not retry it.
    bool stoppedAtLock() const { return stoppedAtLock_; }

    // Called as each file a run leaves unstored is removed: tests give the
    // removal a cost on the program's clock with it, as a slow disk has.
    std::function<void()> fileRemovedProbe;

    QLabel *Label1, *Label2, *Label3, *DIA, *site;
    QFrame *Shape1, *Shape2, *sape2, *sape3, *Manual;
    QLineEdit *FechaIn, *FechaFin;
    QPushButton *Command1, *Command2;
    LabelButton *Label4;
    QListWidget *List1, *Ok, *fallo;
    LineShape *Limitebajo;

public slots:
    // Closing the window (its close box, Escape) during a run stops the run
    // as the button does.
    void reject() override;

private:
    enum class Phase { Idle, Fetching, Importing };

    // False, the user told why, when the run cannot start.
    bool startRun();
    void fillDayList(const QList<QDate> &days);
    void runPasses();
    int fetchPass();
    void importPass(int fetched);
    void removeFilesNotStored(int fetched);
    void addFailedDay(const QDate &day, const QString &why);
    bool askForCompany(const QString &ticker);
    void tellTickersNotAsked();
    void setStatus(const QString &text);
    void setProgress(int done, int total);
    void fillPhaseBar(QFrame *bar);
    void finishRun();

    QString programFolder_;
    std::unique_ptr<QuoteDates> net_;
    std::unique_ptr<BusyCursor> busy_;
    Phase phase_ = Phase::Idle;
    bool stopRequested_ = false;
    bool closeWhenDone_ = false;
    bool stoppedAtLock_ = false;
    // Why transfers of this run failed, each reason once.
    QStringList failureReasons_;
    // The add-company dialogs one run may show, one per ticker.
    static constexpr int kAskedPerRun = 3;
    // The tickers this run asked about, and the unknown ones past those
    // dialogs, in capitals.
    QSet<QString> askedInRun_;
    QSet<QString> notAsked_;
};
