/*
 * Imports broker statement files from a chosen folder one at a time: Proceder lists the folder's
 * listings, each file's rows are shown in the StatementGrid, and the user confirms each file with
 * the "VB" button, which posts the rows (unless "Importar operaciones" is off), empties the grid
 * and moves on to the next file. The state shared between these steps is the queue pending_, the
 * file awaiting confirmation waiting_, and importing_, which keeps Proceder from starting a second
 * run. The folder box Text1 and the folder list Dir1 follow each other, and syncingDir_ keeps the
 * two from writing each other back in a loop.
 */
#include "import/windows/StatementImportWindow.h"

#include "core/CompanyLookup.h"
#include "core/Globals.h"
#include "core/SlotGuard.h"
#include "core/windows/FolderPicker.h"
#include "widgets/FolderList.h"
#include "widgets/FolderTree.h"
#include "import/StatementMarker.h"
#include "import/StatementPosting.h"
#include "ledger/TradingStore.h"
#include "import/windows/StatementGrid.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "text/Colors.h"
#include "text/RegionalNumbers.h"
#include "text/ShownLengths.h"
#include "text/TextConversions.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"
#include "widgets/TypeAheadList.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

// Window size in twips; setFixedSize converts it to pixels.
constexpr int kWidth = 12705;
constexpr int kHeight = 7800;
// Shown both in the log and in the file label when the queue runs out; "VB" pressed then reads
// "ADA" as the extension and refuses to post.
const QString kFinished = QStringLiteral("Importación finalizada");
// The fixed folder that a click on the files' caption writes.
const QString kFixedFolder = QStringLiteral("d:\\renta-acciones");

// Names the widget and gives it the rectangle exactly as the caller passes it.
template <class W> W *place(W *w, const char *name, QRect twips)
{
    named(w, QString::fromLatin1(name));
    w->setGeometry(twips);
    return w;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, QRect twips)
{
    auto *b = place(new QPushButton(caption, parent), name, twips);
    // Keeps Enter pressed in a box from setting off the focused button as the dialog's default.
    b->setAutoDefault(false);
    return b;
}

TypeAheadList *chooser(QWidget *parent, const char *name, int left, int top, int width)
{
    auto *c = named(new TypeAheadList(parent), QString::fromLatin1(name));
    c->move(twipsRect(left, top, 0, 0).topLeft());
    // The height is always 285 twips, and only the width comes from the caller.
    c->resize(twipsToPixels(width), twipsToPixels(285));
    return c;
}

QString programTitle() { return QGuiApplication::applicationDisplayName(); }

// A listing's name as the log and the file label show it: whoever made the
// file named it, so on one line and cut. Its extension, which the
// confirmation reads from the label, always stays.
QString shownFileName(const QString &path)
{
    return shownOnOneLine(QFileInfo(path).fileName(), ShownLength::FileName);
}

} // namespace

StatementImportWindow::StatementImportWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportarOp"));
    setWindowTitle(QStringLiteral("Importar OP"));
    setFont(windowFont(8));
    setFixedSize(twipsToPixels(kWidth), twipsToPixels(kHeight));

    Label1 = place(new QLabel(QStringLiteral("Importación de datos ") + Settings::text(QStringLiteral("statements/bank")),
                              this),
                   "Label1", twipsRect(120, 120, 11880, 375));
    Label1->setFont(windowFont(12, true));

    // The folder: its caption (a shortcut to the fixed folder), the box, the
    // folder list and the two buttons.
    Label2 = place(new LabelButton(QStringLiteral("FICHEROS SCL Y PANTALLAZOS TXT"), this), "Label2",
                   twipsRect(120, 630, 4335, 255));
    Label2->setFont(windowFont(8, true));
    Label2->setForeColor(colorFromNumber(0x00800000));
    Label2->setCursor(Qt::PointingHandCursor);
    Text1 = place(new QLineEdit(this), "Text1", twipsRect(120, 915, 4335, 300));
    Dir1 = place(new FolderList(this), "Dir1", twipsRect(120, 1275, 4335, 2715));
    Command1 = button(this, "Command1", QStringLiteral("Examinar"), twipsRect(120, 4080, 2100, 375));
    Command2 = button(this, "Command2", QStringLiteral("Proceder"), twipsRect(2355, 4080, 2100, 375));
    Text2 = place(new QPlainTextEdit(this), "Text2", twipsRect(120, 4575, 4335, 3090));
    Text2->setReadOnly(true);
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // What is imported: the file, the company and the broker.
    Label10 = place(new QLabel(QStringLiteral("Importando"), this), "Label10", twipsRect(4695, 660, 1335, 255));
    Valor = place(new LabelButton(QStringLiteral("Label11"), this), "Valor", twipsRect(6015, 660, 6270, 255));
    Valor->setFont(windowFont(8, true));
    Label5 = place(new QLabel(QStringLiteral("Valor"), this), "Label5", twipsRect(4695, 1050, 1335, 255));
    Text3 = place(new QLineEdit(QStringLiteral("Text3"), this), "Text3", twipsRect(8835, 1020, 1095, 285));
    AddEmpresa = button(this, "AddEmpresa", QStringLiteral("Añadir Empresa"), twipsRect(10050, 990, 2235, 345));
    Label11 = place(new QLabel(QStringLiteral("Operador :"), this), "Label11", twipsRect(4695, 1500, 1335, 255));
    Label11->setFont(windowFont(8, true));
    ImportarOp = place(new QCheckBox(QStringLiteral("Importar operaciones"), this), "ImportarOp",
                       twipsRect(10050, 1440, 2235, 255));
    ImportarOp->setChecked(true);
    Guardar = place(new QCheckBox(QStringLiteral("Guardar código"), this), "Guardar", twipsRect(10050, 1740, 2235, 255));
    Guardar->setChecked(true);
    Command3 = button(this, "Command3", QStringLiteral("VB"), twipsRect(8835, 1440, 1095, 555));
    Command3->setFont(windowFont(10, true));
    Salir = button(this, "Salir", QStringLiteral("X"), twipsRect(12165, 120, 420, 375));
    Salir->setFont(windowFont(10, true));

    grid = std::make_unique<StatementGrid>(this);

    // The choosers last, so that their open lists lie over the grid.
    Combo1 = chooser(this, "Combo1", 6015, 1020, 2700);
    Combo2 = chooser(this, "Combo2", 6015, 1470, 2700);
    // Tab moves from the company chooser to the broker chooser, whatever order the widgets were
    // created in.
    setTabOrder(Combo1, Combo2);

    // Each button's handler runs inside guardedSlot under its own ErrorPlace; Salir, the folder
    // caption and the folder sync are connected without that guard.
    connect(Command1, &QPushButton::clicked, this, guardedSlot(ErrorPlace::StatementCommand1, [this](bool) { Command1_Click(); }));
    connect(Command2, &QPushButton::clicked, this, guardedSlot(ErrorPlace::StatementCommand2, [this](bool) { Command2_Click(); }));
    connect(Command3, &QPushButton::clicked, this, guardedSlot(ErrorPlace::StatementCommand3, [this](bool) { Command3_Click(); }));
    connect(AddEmpresa, &QPushButton::clicked, this, guardedSlot(ErrorPlace::StatementAddCompany, [this](bool) { AddEmpresa_Click(); }));
    connect(Salir, &QPushButton::clicked, this, [this] { Salir_Click(); });
    connect(Label2, &LabelButton::clicked, this, [this] { Label2_Click(); });
    connect(Valor, &LabelButton::clicked, this, guardedSlot(ErrorPlace::StatementCompany, [this] { Valor_Click(); }));
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(Dir1, &FolderList::pathChanged, this, [this] { Dir1_Change(); });
    // Typed text in a chooser counts once the focus leaves it.
    connect(Combo1, &TypeAheadList::LostFocus, Combo1, &TypeAheadList::cerrar);
    connect(Combo2, &TypeAheadList::LostFocus, Combo2, &TypeAheadList::cerrar);
}

StatementImportWindow::~StatementImportWindow() = default;

FolderTree *StatementImportWindow::dirModel() const { return Dir1->folders(); }

void StatementImportWindow::showModal(QWidget *parent)
{
    StatementImportWindow window(parent);
    // If Form_Load fails under the guard, the window is never shown.
    if (!guarded(ErrorPlace::StatementLoad, [&window] { window.Form_Load(); }))
        return;
    services().showModal(&window);
}

void showStatementImport(QWidget *parent) { StatementImportWindow::showModal(parent); }

void StatementImportWindow::Form_Load()
{
    FitFormToScreen(this);
    CenterForm(this);
    // Setting the text fires Text1_Change, so the folder list opens on the program folder.
    Text1->setText(QDir::toNativeSeparators(g().programFolder));
    fillCompanies();
}

void StatementImportWindow::fillCompanies()
{
    Combo1->Clear();
    const QStringList names = statementCompanyNames();
    // Also refills the broker chooser, so adding a company resets the broker to the first one in
    // the list.
    cargar_operadores();
    for (const QString &name : names)
        Combo1->Additem(name);
}

void StatementImportWindow::Mostrar(const QString &text)
{
    // Moving to the end first means a click the user made inside the log cannot make the new line
    // land in the middle of it.
    Text2->moveCursor(QTextCursor::End);
    Text2->insertPlainText(text + QLatin1Char('\n'));
    Text2->moveCursor(QTextCursor::End);
    Text2->verticalScrollBar()->setValue(Text2->verticalScrollBar()->maximum());
}

void StatementImportWindow::cargar_operadores()
{
    operadores_ = brokerList();
    Combo2->Clear();
    for (const Broker &b : operadores_)
        Combo2->Additem(b.nombre);
    // With no brokers at all the chooser is left empty, and Combo2_Change then gives code 0.
    Combo2->setText(operadores_.empty() ? QString() : operadores_.front().nombre);
}

void StatementImportWindow::Combo2_Change()
{
    const std::optional<Broker> b = findBroker(operadores_, Combo2->Text());
    // A name that matches no broker gives broker code 0.
    codigoOperador_ = b ? b->codigo : 0;
}

void StatementImportWindow::Command1_Click()
{
    if (const std::optional<QString> chosen = FolderPicker::choose())
        Text1->setText(QDir::toNativeSeparators(*chosen));
}

void StatementImportWindow::Dir1_Change()
{
    // Skips the pathChanged that Text1_Change's own setPath raises, so the box is not rewritten
    // while the user types into it.
    if (syncingDir_)
        return;
    const QString current = Dir1->path();
    if (!current.isEmpty())
        Text1->setText(QDir::toNativeSeparators(current));
}

void StatementImportWindow::Text1_Change()
{
    // The folder list follows the box without writing the box back while
    // the user types into it; a text that is no folder leaves it where it is.
    syncingDir_ = true;
    Dir1->setPath(QDir::fromNativeSeparators(Text1->text()));
    syncingDir_ = false;
}

void StatementImportWindow::Label2_Click() { Text1->setText(kFixedFolder); }

void StatementImportWindow::AddEmpresa_Click() { fillCompanies(); }

void StatementImportWindow::Valor_Click()
{
    // Writes the code that FindCompanyCode finds for the chooser's text, read as a short name,
    // into Text3.
    Text3->setText(integerText(FindCompanyCode(Combo1->Text(), ByShortName)));
}

void StatementImportWindow::Salir_Click() { close(); }

void StatementImportWindow::done(int result)
{
    // The import ends here: nothing more is read, posted or marked.
    pending_.clear();
    waiting_.reset();
    importing_ = false;
    Command2->setEnabled(true);
    QDialog::done(result);
}

void StatementImportWindow::tell(const QString &text, int style, const QString &title)
{
    services().msgBox(text, style, title);
}

void StatementImportWindow::Command2_Click()
{
    // A second Proceder while files are still waiting is ignored.
    if (importing_)
        return;
    const QString folder = Text1->text();
    Mostrar(QStringLiteral("Iniciando Importación de ") + folder);
    // The folder is read from the box as typed, converted back to forward slashes.
    pending_ = statementFiles(QDir::fromNativeSeparators(folder));
    importing_ = true;
    Command2->setEnabled(false);
    readNextFile();
}

void StatementImportWindow::readNextFile()
{
    if (pending_.isEmpty()) {
        finishImport();
        return;
    }
    // takeFirst removes the file from the queue before it is read, so each file is read only once
    // per run.
    readFile(pending_.takeFirst());
}

void StatementImportWindow::readFile(const QString &path)
{
    const QString name = shownFileName(path);
    Mostrar(QStringLiteral("importando :") + name);
    Valor->setText(name);
    // Clears the company, so one file's company never carries over; only a marker inside the file
    // fills it in again.
    Combo1->setText(QString());
    ListingRead read;
    // An unreadable or oversize file is only logged: it still waits for "VB" like a file that was
    // read.
    switch (readListingFile(path, &read)) {
    case OutsideFile::Read: break;
    case OutsideFile::Unreadable: Mostrar(QStringLiteral("no se puede leer :") + name); break;
    case OutsideFile::TooLarge:
        Mostrar(QStringLiteral("no se puede leer :") + name + QStringLiteral(" (pasa de ") +
                sizeText(StatementListingMaxBytes) + QLatin1Char(')'));
        break;
    }
    for (int r = 0; r < int(read.rows.size()); ++r)
        grid->setRow(r, read.rows[size_t(r)]);
    if (read.markerSeen) {
        Combo1->setText(shownOnOneLine(read.markerCompany, ShownLength::CompanyName));
        if (statementKindOf(path) == StatementKind::Statement)
            Guardar->setChecked(false);
    }
    // Shown once the grid holds what the file gave, one box at a time.
    for (const QString &message : std::as_const(read.messages))
        tell(message, int(Msg::OKOnly), programTitle());
    // The run stops here until "VB"; releaseFile then reads the next file, so each file needs one
    // confirmation.
    waiting_ = WaitingFile{path, read.markerSeen};
}

void StatementImportWindow::Command3_Click()
{
    // Looks up the broker code from whatever the chooser shows at the moment of confirmation.
    Combo2_Change();
    if (ImportarOp->isChecked()) {
        if (Combo1->Text().isEmpty()) {
            tell(QStringLiteral("Debe seleccionar un valor o desmarcar la opción de importar los datos"),
                 int(Msg::OKOnly), programTitle());
            return;
        }
        // The kind comes from the label's last three characters: "datos.scl" gives "SCL" and is
        // posted as a statement, "pantalla.txt" gives "TXT" and is posted as a screen listing;
        // case does not matter.
        const QString kind = Valor->text().right(3).toUpper();
        if (kind != QLatin1String("SCL") && kind != QLatin1String("TXT")) {
            tell(QStringLiteral("La extensión del archivo no es la esperada, quizas esté manejando el programa de "
                                "forma incorrecta o exista algun problema imprevisto"),
                 int(Msg::OKOnly) + int(Msg::Critical), QStringLiteral("Atensión"));
            return;
        }
        StatementPosting posting;
        posting.user = g().user;
        posting.company = Combo1->Text();
        posting.broker = codigoOperador_;
        posting.kind = kind == QLatin1String("SCL") ? StatementKind::Statement : StatementKind::ScreenListing;
        // Each notice from the posting is shown in its own message box.
        postStatementRows(grid->rows(), posting,
                          [this](const StatementNotice &n) { tell(n.text, n.style, n.title); });
    }
    // The grid is emptied whether or not the rows were posted, so clearing "Importar operaciones"
    // skips the file.
    grid->destruir();
    releaseFile();
}

void StatementImportWindow::releaseFile()
{
    // "VB" pressed with no file waiting only empties the grid.
    if (!waiting_)
        return;
    const WaitingFile file = *waiting_;
    waiting_.reset();
    // The box is set again from whether the file had a marker, so a file that was already marked
    // is never marked a second time, whatever the box showed before.
    Guardar->setChecked(!file.markerSeen);
    const QString company = Combo1->Text();
    // A marker is written only when the company is known; a write that fails is logged and the run
    // goes on.
    if (Guardar->isChecked() && !company.isEmpty() && !appendMarkerLine(file.path, company))
        Mostrar(QStringLiteral("no se puede anotar el valor en :") + shownFileName(file.path));
    // Confirming a file reads the next one, and the last one leads to finishImport.
    readNextFile();
}

void StatementImportWindow::finishImport()
{
    Mostrar(kFinished);
    Valor->setText(kFinished);
    importing_ = false;
    Command2->setEnabled(true);
}
