// The board's rows: the pool of label rows, the redraw that queries the

// current tab, and the fill that writes one result into the rows.
#include "board/windows/QuotesBoardWindow.h"

#include "board/BoardCells.h"
#include "board/BoardStore.h"
#include "board/windows/BoardArrowCell.h"
#include "core/Globals.h"
#include "core/SlotGuard.h"
#include "platform/Services.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"

#include <QLineEdit>
#include <QScrollBar>

namespace {

// The design lefts and widths of the nine cells of a row, in twips.
struct Cell {
    double left, width;
    Qt::Alignment align;
};
constexpr Cell kCells[9] = {
    {-15, 2550, Qt::AlignLeft},  {2190, 255, Qt::AlignLeft},   {2520, 1275, Qt::AlignRight},
    {3780, 1275, Qt::AlignRight}, {5040, 855, Qt::AlignRight},  {5880, 1275, Qt::AlignRight},
    {7140, 1275, Qt::AlignRight}, {8400, 1275, Qt::AlignRight}, {9660, 1275, Qt::AlignRight}};
const char *const kCellNames[9] = {"Valor", "SubeBaja", "Anterior", "Ultimo", "Dif",
                                   "Volumen", "Maximo", "minimo", "Efectivo"};

void setCellText(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

} // namespace

void QuotesBoardWindow::AddBoardRow()
{
    const int n = rowCount() + 1;
    const double wr = width() / double(twipsToPixels(DesignWidthTwips));
    const int top = (n - 1) * rowPitch_;
    Contenedor->resize(Picture1->width(), top + rowHeight_);
    NumReg->setText(QString::number(n));

    // Each row is a strip of its own, so that a cell repainted is weighed
    // against its eight neighbours and not against every cell of the board.
    auto *strip = new QWidget(Contenedor);
    strip->setGeometry(0, top, Contenedor->width(), rowHeight_);
    strips_.push_back(strip);
    const QColor back = boardRowColor(n);
    std::vector<QLabel *> *arrays[9] = {nullptr, nullptr, &Anterior, &Ultimo, &Dif,
                                        &Volumen, &Maximo,  &minimo,   &Efectivo};
    for (int c = 0; c < 9; ++c) {
        const int left = int(std::lround(twipsToPixels(kCells[c].left) * wr));
        const int w = std::max(1, int(std::lround(twipsToPixels(kCells[c].width) * wr)));
        QLabel *cell;
        if (c == 0) {
            auto *name = new LabelButton(strip);
            connect(name, &LabelButton::clicked, this, guardedSlot(ErrorPlace::BoardRowCompany, [this, n] { Valor_Click(n); }));
            Valor.push_back(name);
            cell = name;
        } else if (c == 1) {
            auto *arrow = new BoardArrowCell(strip);
            SubeBaja.push_back(arrow);
            cell = arrow;
        } else {
            cell = new QLabel(strip);
            arrays[c]->push_back(cell);
        }
        named(cell, QString::fromLatin1(kCellNames[c]), n);
        cell->setAlignment(kCells[c].align | Qt::AlignVCenter);
        cell->setFont(windowFont(8));
        if (c == 1) {
            // The arrow sits inside the right end of the name cell, on top of it.
            const int h = std::max(1, rowHeight_ - 4);
            cell->move(left, 2);
            cell->setFixedSize(w, h);
            cell->setFont(windowFont(7));
            cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        } else {
            // A fixed size spares every new text a layout request.
            cell->move(left, 0);
            cell->setFixedSize(w, rowHeight_);
            cell->setFrameShape(QFrame::Box);
            QPalette p = cell->palette();
            p.setColor(QPalette::Window, back);
            p.setColor(QPalette::WindowText, Qt::black);
            cell->setPalette(p);
            cell->setAutoFillBackground(true);
        }
        cell->setTextFormat(Qt::PlainText);
        // A cell with a name of its own raises no accessibility event per text.
        cell->setAccessibleName(QStringLiteral("%1 %2").arg(QLatin1String(kCellNames[c])).arg(n));
    }
    SubeBaja.back()->raise();
    showRowsInView();
}

void QuotesBoardWindow::dibujar()
{
    BusyCursor busy;
    const BoardRequest request =
        BoardRequest::fromTexts(Valores->text(), Intervalo->text(), Ordenar->text(), desc->text(), companyCode_);
    BoardPage page = readBoardPage(request);
    Bajan->setText(boardCountText(page.falling));
    Repiten->setText(boardCountText(page.unchanged));
    Suben->setText(boardCountText(page.rising));
    VScroll1->setRange(1, boardScrollMax(page.recordCount, rowsPerPage_));
    page_ = std::move(page);
    rellenar_grid();
}

void QuotesBoardWindow::rellenar_grid()
{
    if (Intervalo->text() == QLatin1String("1") || Intervalo->text() == QLatin1String("2"))
        ultimo_dia_Nuevo();
}

void QuotesBoardWindow::ultimo_dia_Nuevo()
{
    const bool companyTab = boardTabFromText(Valores->text()) == BoardTab::Company;
    int i = 1;
    for (const BoardRow &row : page_.rows) {
        if (i > BoardMaxRows)
            break;
        if (i > rowCount())
            AddBoardRow();
        const BoardCells cells = boardCells(row, companyTab);
        SubeBaja[i]->setArrowColor(cells.arrow.color);
        setCellText(SubeBaja[i], cells.arrow.glyph);
        setCellText(Valor[i], cells.valor);
        const QString tag = QString::number(cells.code);
        if (Valor[i]->property("tag").toString() != tag)
            Valor[i]->setProperty("tag", tag);
        setCellText(Anterior[i], cells.anterior);
        setCellText(Ultimo[i], cells.ultimo);
        setCellText(Dif[i], cells.dif);
        setCellText(Volumen[i], cells.volumen);
        setCellText(Maximo[i], cells.maximo);
        setCellText(minimo[i], cells.minimo);
        setCellText(Efectivo[i], cells.efectivo);
        ++i;
    }
    filled_ = i - 1;
    // Every row after the data is cleared, however many the viewport shows.
    for (int r = i; r <= written_ && r <= rowCount(); ++r)
        clearRow(r);
    written_ = filled_;
}

void QuotesBoardWindow::clearRow(int i)
{
    for (QLabel *cell : {static_cast<QLabel *>(Valor[i]), static_cast<QLabel *>(SubeBaja[i]), Anterior[i], Ultimo[i], Dif[i], Volumen[i],
                         Maximo[i], minimo[i], Efectivo[i]})
        cell->clear();
    Valor[i]->setProperty("tag", QString());
}

void QuotesBoardWindow::VScroll1_Change()
{
    Contenedor->move(0, -rowPitch_ * (VScroll1->value() - 1));
    showRowsInView();
}

// Only the rows inside the viewport are shown: a new text in a row out of
// view then costs no repaint, and the rows in view are painted against a
// few neighbours only.
void QuotesBoardWindow::showRowsInView()
{
    const int first = VScroll1->value();
    const int last = first + rowsPerPage_ + 1;
    for (int i = 0; i < int(strips_.size()); ++i) {
        const int row = i + 1;
        const bool inView = row >= first && row <= last;
        if (strips_[size_t(i)]->isVisibleTo(Contenedor) != inView)
            strips_[size_t(i)]->setVisible(inView);
    }
}
