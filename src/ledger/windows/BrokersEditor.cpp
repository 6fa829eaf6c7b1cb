/*
 * Edits the brokers and their commission scales. The window has a broker list, a grid of kRows
 * scale rows with a name and four number columns, a box that adds a broker on Enter, and a
 * right-click menu on the list. The brokers are read once into operadores_, whose indexes match
 * List1's rows. Cargar_comisiones loads the grid for the selected broker and records it in
 * mostrado_, and any edit sets cambiado_. Before another broker's scale replaces the grid,
 * ComprobarCambios offers to save, and saving parses the texts with scaleFromTexts and stores the
 * scale whole. loading_ mutes the list's row-change handler while rows are set in code.
 */
#include "ledger/windows/BrokersEditor.h"

#include "text/Colors.h"
#include "widgets/BoxText.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"
#include "core/MainWindowLink.h"
#include "platform/Database.h"
#include "core/SlotGuard.h"
#include "ledger/TradingStore.h"
#include "ledger/windows/TradeForm.h"
#include "platform/Services.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace {

// The title of the editor's message boxes.
const QString kAtencion = QStringLiteral("Atención");
// Grid columns: left and width in twips.
constexpr int kColumns[6][2] = {{3840, 2265}, {6090, 765}, {6840, 885}, {7710, 885}, {8580, 885}, {9450, 510}};

// Row 0 is the heading at 480 twips and each further row sits 270 lower, so row 3 starts at 1290;
// with boxes 288 high, neighbouring rows overlap by 18 twips.
int rowTop(int row) { return 480 + 270 * row; }

// The colour is a number turned into a QColor. Auto-fill lets the Window role paint, and line
// edits pass the Base role instead.
void setBack(QWidget *w, qint64 colour, QPalette::ColorRole role = QPalette::Window)
{
    QPalette p = w->palette();
    p.setColor(role, colorFromNumber(colour));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// A box of the grid that can tell how wide a text it shows without
// scrolling it.
class ScaleBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    // What QLineEdit leaves for the text: the contents inside the style's
    // frame, less the text margins, the two pixels it keeps clear on either
    // side, one more pixel and the font's overhanging bearings.
    int textRoom() const
    {
        QStyleOptionFrame option;
        initStyleOption(&option);
        const QRect contents =
            style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
        const QFontMetrics fm = fontMetrics();
        return contents.width() - 2 * 2 - 1 - std::max(0, -fm.minLeftBearing()) - std::max(0, -fm.minRightBearing());
    }
};

} // namespace

BrokersEditor::BrokersEditor(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::Tool | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("operadoresform"));
    setWindowTitle(QString());
    // The window was drawn for an 8-point sans serif.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    // The width grows in fitColumns() when the number columns need more room.
    setFixedSize(twipsToPixels(10080), twipsToPixels(5400));
    // The window is set to one fixed colour.
    setBack(this, 0xEEE0DF);

    Label1 = new QLabel(QStringLiteral("Operadores"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(formRect(120, 120, 3600, 285));
    setBack(Label1, 0xC0E0FF);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(formRect(120, 480, 3600, 3900));
    // The filter catches right clicks on the list's viewport and Enter in Text1; see eventFilter.
    List1->viewport()->installEventFilter(this);
    // Row changes made while loading_ is set do not load a grid.
    connect(List1, &QListWidget::currentRowChanged, this, [this] {
        if (!loading_)
            List1_Click();
    });
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(formRect(120, 4440, 3600, 300));
    Text1->installEventFilter(this);
    Label2 = new QLabel(QStringLiteral("Comisiones"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(formRect(3840, 120, 6120, 285));
    setBack(Label2, 0xC0E0FF);

    // Pointers to the five column arrays, so one loop builds them. Index 0 of each array is the
    // heading and 1 to kRows the editable rows.
    std::array<QLineEdit *, kRows + 1> *columns[5] = {&NOMBRE, &Tanto, &minimo, &desde, &Hasta};
    const char *const names[5] = {"NOMBRE", "Tanto", "minimo", "desde", "Hasta"};
    const char *const headings[5] = {" Nombre", "%", "Min", "Desde", "Hasta"};
    for (int c = 0; c < 5; ++c) {
        for (int r = 0; r <= kRows; ++r) {
            auto *box = new ScaleBox(this);
            box->setObjectName(QString::fromLatin1(names[c]));
            box->setProperty("Index", r);
            box->setGeometry(formRect(kColumns[c][0], rowTop(r), kColumns[c][1], 288));
            // Headings are read-only, unfocusable and unframed, so tabbing and editing only reach
            // the scale rows.
            if (r == 0) {
                box->setText(QString::fromLatin1(headings[c]));
                box->setReadOnly(true);
                box->setFocusPolicy(Qt::NoFocus);
                box->setFrame(false);
                box->setAlignment(Qt::AlignCenter);
                setBack(box, 0x80C0FF, QPalette::Base);
            } else {
                box->setAlignment(c == 0 ? Qt::AlignLeft : Qt::AlignRight);
                // Odd rows are shaded to make the grid easier to read.
                if (r % 2 == 1)
                    setBack(box, 0xE0E0E0, QPalette::Base);
                // Every change marks the grid as changed, including text set in code, so
                // Cargar_comisiones clears the flag after filling the boxes.
                connect(box, &QLineEdit::textChanged, this, [this] { cambiado_ = true; });
            }
            (*columns[c])[size_t(r)] = box;
        }
    }
    // One "Borrar" per editable row from 1; slot 0 of Borrar stays unset.
    for (int r = 1; r <= kRows; ++r) {
        auto *b = new LabelButton(QStringLiteral("Borrar"), this);
        b->setObjectName(QStringLiteral("Borrar"));
        b->setProperty("Index", r);
        b->setGeometry(formRect(kColumns[5][0], rowTop(r), kColumns[5][1], 288));
        b->setAlignment(Qt::AlignCenter);
        b->setBackColor(colorFromNumber(0xC0C0C0));
        QFont f = b->font();
        f.setPointSize(7);
        b->setFont(f);
        // The row number is captured by value, so each button clears its own row.
        connect(b, &LabelButton::clicked, this, [this, r] { Borrar_Click(r); });
        Borrar[size_t(r)] = b;
    }
    Label3 = new LabelButton(QStringLiteral("Grabar"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(formRect(8580, 4920, 1380, 315));
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setBackColor(colorFromNumber(0x808080));
    Label3->setForeColor(Qt::white);
    connect(Label3, &LabelButton::clicked, this, &BrokersEditor::Label3_Click);
    // Run after every box and button exists, since it measures a row-1 box and moves the buttons,
    // Label2 and Label3.
    fitColumns();

    menu_operadores = new QMenu(QStringLiteral("Operadores"), this);
    menu_operadores->setObjectName(QStringLiteral("menu_operadores"));
    menu_add_operador = menu_operadores->addAction(QStringLiteral("Añadir operador"));
    menu_add_operador->setObjectName(QStringLiteral("menu_add_operador"));
    // Adding only puts the focus in the name box; the broker is added when Enter is pressed there.
    connect(menu_add_operador, &QAction::triggered, this, [this] { Text1->setFocus(); });
    menu_operador = menu_operadores->addAction(QStringLiteral("Borrar operador"));
    menu_operador->setObjectName(QStringLiteral("menu_operador"));
    connect(menu_operador, &QAction::triggered, this, &BrokersEditor::menu_operador_Click);
    menu_operadores->addSeparator();
    menu_volver = menu_operadores->addAction(QStringLiteral("&Volver"));
    menu_volver->setObjectName(QStringLiteral("menu_volver"));
    connect(menu_volver, &QAction::triggered, this, &QWidget::close);

    // Form_Load
    if (MainWindowLink *link = mainWindowLink())
        setWindowIcon(link->windowIcon());
    // The window is fitted to the screen first, so centring works on its final size.
    FitFormToScreen(this);
    CenterForm(this);
    // If reading fails, the guard handles it and operadores_ stays empty, so the list and the grid
    // show nothing.
    guarded(ErrorPlace::BrokersLoad, [this] { operadores_ = brokerList(); });
    // Selecting a row here can run List1_Click, which loads that broker's grid.
    cargar_operadores();
    Cargar_comisiones();
}

void BrokersEditor::fitColumns()
{
    // A number column is widened, never narrowed, until the largest number it
    // accepts shows whole in the load format; the columns to its right, the
    // heading, "Grabar" and the window move along.
    const QString amount = scaleNumberText(kScaleMaxAmount);
    // The name column has no sample and keeps its design width; rates and amounts are measured at
    // the largest values they accept.
    const QString largest[5] = {QString(), scaleNumberText(kScaleMaxRate), amount, amount, amount};
    std::array<QLineEdit *, kRows + 1> *columns[5] = {&NOMBRE, &Tanto, &minimo, &desde, &Hasta};
    int left = twipsToPixels(kColumns[0][0]);
    for (int c = 0; c < 5; ++c) {
        int width = twipsToPixels(kColumns[c][1]);
        if (!largest[c].isEmpty()) {
            // A row-1 box stands for its whole column, since every box of a column shares the same
            // font and style.
            const auto *sample = static_cast<const ScaleBox *>((*columns[c])[1]);
            // The frame is the part of the box's width that text cannot use. Example: a 60-pixel
            // box with 48 pixels of text room gives 12, so a sample 55 pixels wide asks for 67.
            const int frame = sample->width() - sample->textRoom();
            width = std::max(width, sample->fontMetrics().horizontalAdvance(largest[c]) + frame);
        }
        for (QLineEdit *box : *columns[c])
            box->setGeometry(left, box->y(), width, box->height());
        // Neighbouring columns share their border line.
        left += width - 1;
    }
    const int borrarWidth = twipsToPixels(kColumns[5][1]);
    for (int r = 1; r <= kRows; ++r)
        Borrar[size_t(r)]->setGeometry(left, Borrar[size_t(r)]->y(), borrarWidth, Borrar[size_t(r)]->height());
    const int right = left + borrarWidth;
    Label2->setGeometry(Label2->x(), Label2->y(), right - Label2->x(), Label2->height());
    Label3->setGeometry(Hasta[1]->x(), Label3->y(), right - Hasta[1]->x(), Label3->height());
    // The window's width is the right edge of the grid plus a 120-twip margin; its height stays as
    // it was.
    setFixedSize(right + twipsToPixels(120), height());
}

bool BrokersEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Consuming the press keeps the list from moving its selection to the clicked row.
    if (watched == List1->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        // The right button opens the menu and leaves the selection alone.
        menu_operadores->popup(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return true;
    }
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Both Return and the keypad's Enter add the broker, and the key goes no further.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Text1_KeyPress_Enter();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

std::optional<qint64> BrokersEditor::selectedBroker() const
{
    const int row = List1->currentRow();
    // The row doubles as the index into operadores_, since the list is filled from it in order.
    if (row < 0 || row >= int(operadores_.size()))
        return std::nullopt;
    return operadores_[size_t(row)].codigo;
}

void BrokersEditor::selectRow(int row, bool quietly)
{
    // The previous flag is restored afterwards, so a call made while loading stays muted.
    const bool was = loading_;
    loading_ = quietly;
    List1->setCurrentRow(row);
    loading_ = was;
}

void BrokersEditor::cargar_operadores()
{
    // The selection is kept by position and the list is cleared with loading_ set, so clearing
    // does not load a grid.
    int position = std::max(List1->currentRow(), 0);
    {
        const bool was = loading_;
        loading_ = true;
        List1->clear();
        loading_ = was;
    }
    if (!operadores_.empty()) {
        for (const Broker &b : operadores_)
            List1->addItem(b.nombre);
        // Clamped after a deletion. Example: with row 4 selected among 5 brokers, deleting one
        // leaves 4 rows and the position moves to 3.
        while (position >= List1->count())
            --position;
        // Not quiet: after the clear there is no current row, so selecting one always fires
        // List1_Click.
        selectRow(position, false);
    } else {
        // No broker, no scale: nothing to show and nothing to save.
        cambiado_ = false;
        Cargar_comisiones();
    }
}

void BrokersEditor::List1_Click()
{
    guarded(ErrorPlace::BrokersList, [this] {
        // Refusal means the save failed; the selection is put back quietly on the broker the grid
        // still shows, found by its code.
        if (!ComprobarCambios()) {
            // The grid could not be saved: it stays on its broker so the user
            // can correct it.
            for (size_t i = 0; i < operadores_.size(); ++i)
                if (mostrado_ && operadores_[i].codigo == *mostrado_)
                    selectRow(int(i), true);
            return;
        }
        Cargar_comisiones();
    });
}

bool BrokersEditor::ComprobarCambios()
{
    // Nothing edited, or no broker shown, lets the switch go on without asking.
    if (!cambiado_ || !mostrado_)
        return true;
    const int answer = services().msgBox(QStringLiteral("¿Desea guardar los cambios?"),
                                         int(Msg::YesNo) + int(Msg::Question),
                                         QGuiApplication::applicationDisplayName());
    // "No" discards the edits; "Yes" lets the switch go on only when the save succeeded.
    if (answer != Msg::Yes)
        return true;
    return Grabar_comisiones(*mostrado_);
}

void BrokersEditor::Cargar_comisiones()
{
    // The shown broker follows the selection; with none selected the grid is cleared and saving is
    // off.
    mostrado_ = selectedBroker();
    std::vector<ScaleRow> rows;
    if (mostrado_) {
        bool read = false;
        guarded(ErrorPlace::BrokersScale, [&] {
            rows = scaleOf(*mostrado_);
            read = true;
        });
        // A scale that could not be read must never be saved back empty.
        if (!read)
            mostrado_.reset();
    }
    // Rows 1 to kRows are filled from the scale in its stored order; rows past its end are
    // cleared.
    for (int r = 1; r <= kRows; ++r) {
        const size_t i = size_t(r);
        if (r <= int(rows.size())) {
            const ScaleRow &s = rows[i - 1];
            showBoxText(NOMBRE[i], s.nombre);
            showBoxText(Tanto[i], scaleNumberText(s.tanto));
            showBoxText(minimo[i], scaleNumberText(s.minimo));
            showBoxText(desde[i], scaleNumberText(s.desde));
            showBoxText(Hasta[i], scaleNumberText(s.hasta));
        } else {
            for (QLineEdit *box : {NOMBRE[i], Tanto[i], minimo[i], desde[i], Hasta[i]})
                box->clear();
        }
    }
    // Filling the boxes set the flag, so it is cleared once the grid matches what is stored.
    cambiado_ = false;
}

bool BrokersEditor::Grabar_comisiones(qint64 broker)
{
    std::vector<ScaleRowTexts> grid;
    // Every row is read, empty ones included; scaleFromTexts decides which rows count and supplies
    // the error text.
    for (int r = 1; r <= kRows; ++r) {
        const size_t i = size_t(r);
        grid.push_back({NOMBRE[i]->text(), Tanto[i]->text(), minimo[i]->text(), desde[i]->text(), Hasta[i]->text()});
    }
    QString error;
    const auto rows = scaleFromTexts(grid, &error);
    if (!rows) {
        services().msgBox(error, int(Msg::OKOnly) + int(Msg::Critical), kAtencion);
        return false;
    }
    // false from the store means nothing was replaced, and the grid keeps its edits.
    if (!storeScale(broker, *rows)) {
        services().msgBox(QStringLiteral("No se han podido grabar las comisiones; no se ha cambiado nada."),
                          int(Msg::OKOnly) + int(Msg::Critical), kAtencion);
        return false;
    }
    // The grid now matches what is stored.
    cambiado_ = false;
    return true;
}

void BrokersEditor::Label3_Click()
{
    // The grid is saved for the broker whose scale it shows.
    if (!mostrado_)
        return;
    guarded(ErrorPlace::BrokersSave, [this] {
        // After a save the grid is reloaded, so it shows the numbers in their load format.
        if (Grabar_comisiones(*mostrado_))
            Cargar_comisiones();
    });
}

void BrokersEditor::Borrar_Click(int index)
{
    const size_t i = size_t(index);
    // Clearing fires textChanged, so the row counts as an unsaved change until Grabar is pressed.
    for (QLineEdit *box : {NOMBRE[i], Tanto[i], minimo[i], desde[i], Hasta[i]})
        box->clear();
}

void BrokersEditor::Text1_KeyPress_Enter()
{
    const QString name = Text1->text();
    // A blank name is ignored, as is a name of spaces only.
    if (name.trimmed().isEmpty())
        return;
    guarded(ErrorPlace::BrokersName, [&] {
        std::optional<Broker> added;
        try {
            // A database failure gets its own message here rather than the guard's.
            added = addBrokerNamed(name);
        } catch (const DatabaseError &) {
            services().msgBox(QStringLiteral("No se ha podido añadir el operador"),
                              int(Msg::OKOnly) + int(Msg::Critical), kAtencion);
            return;
        }
        // Blank names never reach this point, so none means the name is taken.
        if (!added) {
            services().msgBox(QStringLiteral("Ya existe un operador con ese nombre"),
                              int(Msg::OKOnly) + int(Msg::Information), kAtencion);
            return;
        }
        // The new broker goes at the end of the list, where cargar_operadores shows it.
        operadores_.push_back(*added);
        cargar_operadores();
        Cargar_comisiones();
        Text1->clear();
    });
}

void BrokersEditor::menu_operador_Click()
{
    const int row = List1->currentRow();
    if (row < 0)
        return;
    // The broker to delete is looked up by the row's name, with letter case ignored.
    const QString name = List1->item(row)->text();
    const int answer = services().msgBox(QStringLiteral("Borrar ") + name, int(Msg::YesNo) + int(Msg::Question),
                                         kAtencion);
    if (answer == Msg::Yes) {
        guarded(ErrorPlace::BrokersMenu, [&] {
            const auto found = std::find_if(operadores_.begin(), operadores_.end(),
                                            [&](const Broker &b) { return equalsNoCase(b.nombre, name); });
            if (found == operadores_.end()) {
                services().msgBox(QStringLiteral("No se encuentra"), int(Msg::OKOnly) + int(Msg::Exclamation),
                                  kAtencion);
            } else if (!deleteBrokerWithScale(found->codigo)) {
                services().msgBox(QStringLiteral("No se ha podido borrar el operador; no se ha cambiado nada."),
                                  int(Msg::OKOnly) + int(Msg::Critical), kAtencion);
            } else {
                // Unsaved changes of the scale go with its broker.
                if (mostrado_ == found->codigo)
                    cambiado_ = false;
                operadores_.erase(found);
            }
        });
    }
    // Runs whatever the answer, clamping the selection, so a deleted broker's grid is replaced by
    // another broker's.
    cargar_operadores();
}
