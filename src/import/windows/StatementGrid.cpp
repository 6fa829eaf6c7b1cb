#include "import/windows/StatementGrid.h"

#include "text/ShownLengths.h"
#include "text/TextConversions.h"
#include "widgets/BoxText.h"
#include "widgets/FormLayout.h"

#include <QFrame>
#include <QLabel>

namespace {

struct ColumnDesign {
    const char *name;
    const char *captionName;
    const char *caption;
    int left;
    int width;
    int height;       // of element 0
    const char *text; // of element 0
};

// Twips, as the window was drawn; element 0 of every column stands at kTop.
constexpr ColumnDesign kDesign[StatementGrid::kColumns] = {
    {"Fecha", "Label3", "Fecha", 4695, 1335, 288, ""},
    {"Cantidad", "Label4", "Cantidad", 6015, 912, 288, "0"},
    {"Operacion", "Label9", "Operación", 6915, 1800, 288, ""},
    {"Precio", "Label6", "Precio", 8655, 1275, 285, "0"},
    {"Precio_total", "Label7", "Total", 9915, 1170, 288, "0"},
    {"Total", "Label8", "Efectivo", 11070, 1215, 285, ""},
};
constexpr int kTop = 2535;
constexpr int kCaptionTop = 2250;
constexpr int kPitch = 288; // the height of Fecha's element 0
constexpr int kShapeLeft = 4590, kShapeTop = 2145, kShapeWidth = 7920, kShapeHeight = 825;
constexpr int kShapeGrowth = 285; // the height of Precio's element 0

} // namespace

StatementGrid::StatementGrid(QWidget *window) : window_(window)
{
    Shape1 = named(new QFrame(window), QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setGeometry(twipsRect(kShapeLeft, kShapeTop, kShapeWidth, kShapeHeight));
    for (int c = 0; c < kColumns; ++c) {
        const ColumnDesign &d = kDesign[c];
        auto *caption = named(new QLabel(QString::fromUtf8(d.caption), window), QString::fromLatin1(d.captionName));
        caption->setAlignment(Qt::AlignCenter);
        caption->setGeometry(twipsRect(d.left, kCaptionTop, d.width, 255));
        auto *box = named(new QLineEdit(QString::fromLatin1(d.text), window), QString::fromLatin1(d.name), 0);
        box->setGeometry(twipsRect(d.left, kTop, d.width, d.height));
        box->setProperty("Tag", QStringLiteral("D"));
        columns_[size_t(c)].push_back(box);
    }
}

void StatementGrid::AgregarFila()
{
    const int r = rowCount();
    QList<QWidget *> row;
    for (int c = 0; c < kColumns; ++c) {
        const ColumnDesign &d = kDesign[c];
        auto *box = named(new QLineEdit(window_), QString::fromLatin1(d.name), r);
        box->setGeometry(twipsRect(d.left, kTop + r * kPitch, d.width, d.height));
        row << box;
        columns_[size_t(c)].push_back(box);
    }
    // On a window made smaller for its screen the row stands where the
    // window's scale puts it, under the rows before it.
    FitLaterControls(window_, row);
    for (QWidget *box : row)
        box->show();
    const int designed = twipsToPixels(kShapeHeight) + (rowCount() - 1) * twipsToPixels(kShapeGrowth);
    Shape1->resize(Shape1->width(), FittedLength(window_, designed));
}

void StatementGrid::destruir()
{
    for (auto &column : columns_) {
        while (column.size() > 1) {
            delete column.back();
            column.pop_back();
        }
        column.front()->clear();
    }
    Shape1->setGeometry(twipsRect(kShapeLeft, kShapeTop, kShapeWidth, kShapeHeight));
    FitLaterControls(window_, {Shape1});
}

void StatementGrid::setRow(int r, const StatementRow &row)
{
    while (rowCount() <= r)
        AgregarFila();
    // The words come from the listing as they stand: a box lays out a long
    // unbroken word slowly, so a longer text is cut, "…" at its end.
    const auto set = [this, r](Column column, const QString &text) {
        showBoxText(box(column, r), cutWithMark(text, ShownLength::ListingField));
    };
    set(Fecha, row.fecha);
    set(Cantidad, row.cantidad);
    set(Operacion, row.operacion);
    set(Precio, row.precio);
    set(Precio_total, row.precioTotal);
    set(Total, row.total);
}

StatementRow StatementGrid::row(int r) const
{
    return {box(Fecha, r)->text(),  box(Operacion, r)->text(),    box(Cantidad, r)->text(),
            box(Precio, r)->text(), box(Precio_total, r)->text(), box(Total, r)->text()};
}

std::vector<StatementRow> StatementGrid::rows() const
{
    std::vector<StatementRow> out;
    for (int r = 0; r < rowCount(); ++r)
        out.push_back(row(r));
    return out;
}
