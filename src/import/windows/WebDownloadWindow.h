// The web download window: lists the days from the newest stored trading
// date to yesterday (or a typed range), fetches each day's closing prices
// from the first service that delivers them and imports the files.
#pragma once

#include <QDate>
#include <QDialog>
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

    // Loads the window (its load handler downloads and imports), shows it
    // modally until the user closes it, and unloads it.
    static void showModal(const QString &programFolder);

    void Form_Load();
    // The run with the automatic day list.
    void Importando();
    void Command1_Click();
    void Command2_Click();
    void Label4_Click();

    QLabel *Label1, *Label2, *Label3, *DIA, *site;
    QFrame *Shape1, *Shape2, *sape2, *sape3, *Manual;
    QLineEdit *FechaIn, *FechaFin;
    QPushButton *Command1, *Command2;
    LabelButton *Label4;
    QListWidget *List1, *Ok, *fallo;
    LineShape *Limitebajo;

private:
    void startRun();
    void fillDayList(const QList<QDate> &days);
    void runPasses();
    void setStatus(const QString &text);
    void setProgress(int done, int total);
    void fillPhaseBar(QFrame *bar);
    void finishRun();

    QString programFolder_;
    std::unique_ptr<QuoteDates> net_;
    std::unique_ptr<BusyCursor> busy_;
    bool running_ = false;
    bool cancelled_ = false;
};
