/*
 * Lays out a five by five grid of labels on a given form, positioned in twips, and fills it from a
 * commission computation. The columns run left to right with the widths in kWidths. Row 0 holds
 * the captions on a coloured background. The rows below are boxed, with the concept left-aligned
 * and the numbers right-aligned. show writes rows 1 to kCommissionRows and blanks the rows that
 * have no concept; rowTexts reads one row back.
 */
#include "ledger/windows/CommissionGrid.h"

#include "text/Colors.h"
#include "widgets/FormLayout.h"

namespace {

constexpr int kRowHeight = 255;
constexpr int kWidths[5] = {2640, 1000, 1100, 1200, 1155};
const char *const kNames[5] = {"Concepto", "porciento", "Min", "Importe", "totalcomision"};
const char *const kCaptions[5] = {"  Concepto", "    %", "  Min.", "  Importe", "  Total"};

} // namespace

CommissionGrid::CommissionGrid(QWidget *form, int leftTwips, int topTwips)
{
    // Pointers to the five member arrays let a single loop build every column. Column c takes its
    // name, width and caption from index c of the tables above.
    std::array<QLabel *, 5> *columns[5] = {&Concepto, &porciento, &Min, &Importe, &totalcomision};
    // Each column starts where the last one ended. The first column sits at leftTwips, the second
    // at leftTwips + 2640, and the third at leftTwips + 3640.
    int left = leftTwips;
    for (int c = 0; c < 5; ++c) {
        for (int r = 0; r < 5; ++r) {
            auto *label = new QLabel(form);
            label->setObjectName(QString::fromLatin1(kNames[c]));
            // The "Index" property carries the label's row, 0 to 4.
            label->setProperty("Index", r);
            label->setGeometry(twipsToPixels(left), twipsToPixels(topTwips + r * kRowHeight),
                               twipsToPixels(kWidths[c]), twipsToPixels(kRowHeight));
            label->setAutoFillBackground(true);
            QPalette p = label->palette();
            // Only the header row changes its background colour. The palette is written back in
            // both branches, so the other rows keep the label's own palette.
            if (r == 0) {
                label->setText(QString::fromLatin1(kCaptions[c]));
                p.setColor(QPalette::Window, colorFromNumber(0x0080C0FF));
            } else {
                label->setFrameShape(QFrame::Box);
                label->setAlignment(Qt::AlignVCenter | (c == 0 ? Qt::AlignLeft : Qt::AlignRight));
            }
            label->setPalette(p);
            (*columns[c])[size_t(r)] = label;
        }
        left += kWidths[c];
    }
}

void CommissionGrid::show(const Commissions &commissions, CommissionStyle style)
{
    for (int r = 1; r <= kCommissionRows; ++r) {
        std::array<QString, 5> texts;
        // Rows past the number of concepts keep the default empty texts, which clears whatever an
        // earlier computation left in them.
        if (r <= int(commissions.concepts.size()))
            texts = commissionRowTexts(commissions.concepts[size_t(r - 1)], style);
        Concepto[size_t(r)]->setText(texts[0]);
        porciento[size_t(r)]->setText(texts[1]);
        Min[size_t(r)]->setText(texts[2]);
        Importe[size_t(r)]->setText(texts[3]);
        totalcomision[size_t(r)]->setText(texts[4]);
    }
}

std::array<QString, 5> CommissionGrid::rowTexts(int row) const
{
    const size_t r = size_t(row);
    // No bounds check is made: the row must be 0 to 4.
    return {Concepto[r]->text(), porciento[r]->text(), Min[r]->text(), Importe[r]->text(), totalcomision[r]->text()};
}
