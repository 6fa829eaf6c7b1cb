// The bank statement import window: reads the ".SCL" and ".TXT" listings
// of a folder one at a time into a grid and waits, file by file, for the
// user to name the company and confirm with "VB", which posts the rows as
// buys and sales of the logged-in user. The waiting is a state (the files
// still to read and the one that waits), not a loop: between two files the
// window simply returns to the event loop.
#pragma once

#include "import/StatementListing.h"
#include "ledger/BrokerScales.h"

#include <QDialog>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class FolderList;
class FolderTree;
class LabelButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class StatementGrid;
class TypeAheadList;

class StatementImportWindow : public QDialog {
    Q_OBJECT
public:
    explicit StatementImportWindow(QWidget *parent = nullptr);
    ~StatementImportWindow() override;

    // Shows the window modally over `parent` until the user closes it.
    static void showModal(QWidget *parent);

    void Form_Load();
    void Mostrar(const QString &text);
    void cargar_operadores();
    void Combo2_Change();

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Dir1_Change();
    void Text1_Change();
    void Label2_Click();
    void AddEmpresa_Click();
    void Valor_Click();
    void Salir_Click();

    // The state of an import, for the window's users and tests.
    bool importing() const { return importing_; }
    // The listing that waits for "VB", empty when none waits.
    QString waitingFile() const { return waiting_ ? waiting_->path : QString(); }
    qint64 brokerCode() const { return codigoOperador_; }
    // The folders that Dir1 lists.
    FolderTree *dirModel() const;

    QLabel *Label1, *Label10, *Label5, *Label11;
    LabelButton *Label2, *Valor;
    QLineEdit *Text1, *Text3;
    FolderList *Dir1;
    QPushButton *Command1, *Command2, *Command3, *AddEmpresa, *Salir;
    QPlainTextEdit *Text2;
    TypeAheadList *Combo1, *Combo2;
    QCheckBox *ImportarOp, *Guardar;
    std::unique_ptr<StatementGrid> grid;

protected:
    // However the window closes, a file that waits is dropped with it.
    void done(int result) override;

private:
    struct WaitingFile {
        QString path;
        bool markerSeen = false;
    };

    void fillCompanies();
    void readNextFile();
    void readFile(const QString &path);
    // Lets the waiting file go: notes the company in it when asked, then
    // reads the next file.
    void releaseFile();
    void finishImport();
    void tell(const QString &text, int style, const QString &title);

    bool syncingDir_ = false;
    std::vector<Broker> operadores_;
    qint64 codigoOperador_ = 0;
    bool importing_ = false;
    QStringList pending_;
    std::optional<WaitingFile> waiting_;
};

// Opens the statement import over `parent` (the holdings window, behind its
// access code) and returns when the user has closed it.
void showStatementImport(QWidget *parent);
