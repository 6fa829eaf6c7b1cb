// The board's rows: the pool of label rows, the redraw that queries the
// current tab, and the fill that writes one result into the rows.
#include "board/windows/QuotesBoardWindow.h"

#include "board/BoardCells.h"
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

void setTextColour(QLabel *label, const QColor &colour)
{
    if (label->palette().color(QPalette::WindowText) == colour)
        return;
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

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

    const QColor back = boardRowColor(n);
    std::vector<QLabel *> *arrays[9] = {nullptr, &SubeBaja, &Anterior, &Ultimo, &Dif,
                                        &Volumen, &Maximo,  &minimo,   &Efectivo};
    for (int c = 0; c < 9; ++c) {
        const int left = int(std::lround(twipsToPixels(kCells[c].left) * wr));
        const int w = std::max(1, int(std::lround(twipsToPixels(kCells[c].width) * wr)));
        QLabel *cell;
        if (c == 0) {
            auto *name = new LabelButton(Contenedor);
            connect(name, &LabelButton::clicked, this, whenGuarded([this, n] { Valor_Click(n); }));
            Valor.push_back(name);
            cell = name;
        } else {
            cell = new QLabel(Contenedor);
            arrays[c]->push_back(cell);
        }
        named(cell, QString::fromLatin1(kCellNames[c]), n);
        cell->setAlignment(kCells[c].align | Qt::AlignVCenter);
        cell->setFont(windowFont(8));
        if (c == 1) {
            // The arrow sits inside the right end of the name cell, on top of it.
            const int h = std::max(1, rowHeight_ - 4);
            cell->setGeometry(left, top + 2, w, h);
            cell->setFont(windowFont(7));
            cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        } else {
            cell->setGeometry(left, top, w, rowHeight_);
            cell->setFrameShape(QFrame::Box);
            QPalette p = cell->palette();
            p.setColor(QPalette::Window, back);
            p.setColor(QPalette::WindowText, Qt::black);
            cell->setPalette(p);
            cell->setAutoFillBackground(true);
        }
        cell->show();
    }
    SubeBaja.back()->raise();
}

void QuotesBoardWindow::dibujar()
{
    BusyCursor busy;
    const BoardRequest request =
        BoardRequest::fromTexts(Valores->text(), Intervalo->text(), Ordenar->text(), desc->text(), companyCode_);
    BoardPage page = readBoard(gDB(), request);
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
        setTextColour(SubeBaja[i], cells.arrow.color);
        setCellText(SubeBaja[i], cells.arrow.glyph);
        setCellText(Valor[i], cells.valor);
        Valor[i]->setProperty("tag", QString::number(cells.code));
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
    for (QLabel *cell : {static_cast<QLabel *>(Valor[i]), SubeBaja[i], Anterior[i], Ultimo[i], Dif[i], Volumen[i],
                         Maximo[i], minimo[i], Efectivo[i]})
        cell->clear();
    Valor[i]->setProperty("tag", QString());
}

void QuotesBoardWindow::VScroll1_Change()
{
    Contenedor->move(0, -rowPitch_ * (VScroll1->value() - 1));
}
