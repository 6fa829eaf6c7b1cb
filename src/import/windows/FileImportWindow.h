// The file import window: imports the closing prices of one folder (its
// tickers.txt, the dBASE day tables of its tree, its day files), offers the
// mail route that first fetches mailed day files, and leads to the web
// download, the user's settings and the full data history. Closing it makes
// the newest stored trading date the current one.
#pragma once

#include "import/DaysNotStored.h"

#include <QDialog>
#include <QMap>
#include <QStringList>
#include <functional>

class LabelButton;
class LineShape;
class QCheckBox;
class QLabel;
class QLineEdit;

class FileImportWindow : public QDialog {
    Q_OBJECT
public:
    explicit FileImportWindow(const QString &programFolder, QWidget *parent = nullptr);

    // Shows the window modally over `parent` and returns when it closes:
    // true when the user stopped an import (or the download it led to) at
    // another program's lock, so that nothing after it waits for that lock.
    static bool showModal(QWidget *parent);

    void Form_Load();
    // The import of the folder in Text1; closes the window at its end.
    void Aceptar1_Click();
    void Cancelar_Click();
    void Label4_Click();
    void Label6_Click();
    void Label7_Click();
    // The mail route: the mail import, then the mailed day files moved into
    // the folder of Text1 and imported.
    void Label8_Click();
    void Label9_Click();
    void Label12_Click();
    void Label13_Click();
    // Sets the current trading date; runs once, whichever way the window
    // closes. After the user stopped an import at another program's lock it
    // does not wait for that lock: it writes nothing when no day was stored,
    // and otherwise tries once, at once.
    void Form_Unload();

    // True while an import runs (pending events run during it, and a second
    // import or a close is refused meanwhile).
    bool importing() const { return importing_; }

    // Called as each day that could not be stored joins the summary, after
    // Cancelar each day not reached: tests give the listing of those days a
    // cost on the program's clock with it.
    std::function<void()> dayNotStoredProbe;

    LabelButton *Label13, *Label1, *Label4, *Label3, *Label7, *Label9, *Label8, *Label2, *Label6;
    LabelButton *Cancelar, *Aceptar1, *Label12;
    QLabel *Label10, *Label11, *Label5;
    QLineEdit *email, *Text1;
    QCheckBox *Sobre;
    QMap<int, LineShape *> Subralla;

public slots:
    void done(int result) override;
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void runImport();
    // Asks whether to store again a day (or, with no day, the ticker list
    // `file`) that another program's lock kept out past the wait; false
    // stops the import.
    bool retryLocked(const QDate &day, const QString &file);
    // Tells the days of the import that could not be stored, and why, and
    // asks whether to import them again.
    bool retryDaysNotStored();
    QString programFolder_;
    bool importing_ = false;
    bool unloaded_ = false;
    // True once the user stopped the import at a locked day or ticker list,
    // or the download opened from here at a locked day.
    bool stopped_ = false;
    DaysNotStored notStored_;
    // The days the imports had stored when the window opened.
    int storedAtOpen_ = 0;
};

// Opens the file import window modally; true when the user stopped at
// another program's lock (see FileImportWindow::showModal).
bool showFileImport(QWidget *parent);

// Makes the newest stored trading date the current one after an import, as
// closing the file import window does; waits for another program's lock
// only with `waitForLock`. A date that cannot be written is told in a box
// that names the day, and the current date stays.
void makeNewestDayCurrent(bool waitForLock);
