// What the chart shows and what it deletes: the zoom labels that step the
// days drawn, the logarithmic box, and the bin on the home panel that
// deletes the quotes of the chart's newest day when its end date is dropped
// on it.
#include "main/windows/MainWindow.h"

#include "charts/ChartZoom.h"
#include "charts/QuoteDayDeletion.h"
#include "core/Globals.h"
#include "core/SlotGuard.h"
#include "main/ChartStore.h"
#include "platform/Services.h"
#include "text/Colors.h"
#include "widgets/EventHook.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

namespace {

// The kind of data a control of this window carries while it is dragged.
const QString kControlMime = QStringLiteral("application/x-tolvena-control");

// A grey waste bin, drawn so the program needs no image file.
QPixmap wasteBin()
{
    QPixmap pixmap(32, 40);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor edge(0x50, 0x50, 0x50);
    p.setPen(QPen(edge, 1.5));
    p.setBrush(QColor(0xA8, 0xA8, 0xA8));
    p.drawRoundedRect(QRectF(12, 1.5, 8, 4), 1.5, 1.5);          // handle
    p.drawRect(QRectF(3, 5.5, 26, 4));                           // lid
    QPainterPath body;
    body.moveTo(5, 10);
    body.lineTo(27, 10);
    body.lineTo(25, 38);
    body.lineTo(7, 38);
    body.closeSubpath();
    p.drawPath(body);
    for (double x : {11.0, 16.0, 21.0})
        p.drawLine(QPointF(x, 14), QPointF(x + (x - 16) * 0.1, 34));
    return pixmap;
}

// The pointer of a dragged control: a speech bubble with a question mark.
QPixmap questionBubble()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(0xFF, 0xFF, 0xE1));
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(1.5, 1.5, 29, 21), 6, 6);
    QPainterPath tail;
    tail.moveTo(8, 21);
    tail.lineTo(6, 30);
    tail.lineTo(15, 21);
    tail.closeSubpath();
    p.drawPath(bubble.united(tail));
    QFont font = windowFont(11, true);
    p.setFont(font);
    p.drawText(QRectF(1.5, 1.5, 29, 21), Qt::AlignCenter, QStringLiteral("?"));
    return pixmap;
}

LabelButton *zoomLabel(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry,
                       quint32 back)
{
    auto *l = named(new LabelButton(caption, parent), name);
    l->setFont(windowFont(12, true));
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    l->setBackColor(colorFromNumber(back));
    l->setGeometry(geometry);
    l->setCursor(Qt::PointingHandCursor);
    l->setRepeatClicks(true);
    return l;
}

} // namespace

void MainWindow::buildZoom()
{
    Lupa_Mas = zoomLabel(this, QStringLiteral("Lupa_Mas"), QStringLiteral("-"), twipsRect(10260, 1440, 330, 330),
                         HoverFeedback::MasNormal);
    Lupa_menos = zoomLabel(this, QStringLiteral("Lupa_menos"), QStringLiteral("+"), twipsRect(10620, 1440, 315, 330),
                           HoverFeedback::MenosNormal);
    Hover.Lupa_Mas = Lupa_Mas;
    Hover.Lupa_menos = Lupa_menos;
    connect(Lupa_Mas, &LabelButton::clicked, this, guardedSlot(ErrorPlace::ZoomIn, [this] { Lupa_Mas_Click(); }));
    connect(Lupa_menos, &LabelButton::clicked, this, guardedSlot(ErrorPlace::ZoomOut, [this] { Lupa_menos_Click(); }));
    connect(Lupa_Mas, &LabelButton::mouseMoved, this, [this] { Se_Mueve(QStringLiteral("Mas"), titular[1], titular[1]); });
    connect(Lupa_menos, &LabelButton::mouseMoved, this,
            [this] { Se_Mueve(QStringLiteral("Menos"), titular[1], titular[1]); });

    Logaritmica->setStyleSheet(QStringLiteral("QCheckBox { background-color: %1; }").arg(colorFromNumber(0xC0E0FF).name()));
    connect(Logaritmica, &QCheckBox::toggled, this, guardedSlot(ErrorPlace::LogScale, [this] { Logaritmica_Click(); }));

    // The chart's end date can be dragged; its caption goes with it, for
    // the controls that take a caption.
    EventHook::on(Fecha_Fin, QEvent::MouseButtonPress, [this](QEvent *e) {
        auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() == Qt::LeftButton)
            Fecha_Fin->setProperty("dragFrom", m->position().toPoint());
        return false;
    });
    EventHook::on(Fecha_Fin, QEvent::MouseMove, [this](QEvent *e) {
        auto *m = static_cast<QMouseEvent *>(e);
        const QVariant from = Fecha_Fin->property("dragFrom");
        if (!(m->buttons() & Qt::LeftButton) || !from.isValid() ||
            (m->position().toPoint() - from.toPoint()).manhattanLength() < QApplication::startDragDistance())
            return false;
        Fecha_Fin->setProperty("dragFrom", QVariant());
        auto *drag = new QDrag(Fecha_Fin);
        auto *data = new QMimeData;
        data->setData(kControlMime, Fecha_Fin->objectName().toUtf8());
        data->setText(Fecha_Fin->text());
        drag->setMimeData(data);
        drag->setPixmap(questionBubble());
        drag->setHotSpot(QPoint(6, 30));
        drag->exec(Qt::MoveAction | Qt::CopyAction);
        return true;
    });

    Image1 = named(new QLabel(pestana[7]), QStringLiteral("Image1"));
    Image1->setPixmap(wasteBin());
    Image1->setGeometry(twipsRect(10800, 1200, 480, 600));
    Image1->setAcceptDrops(true);
    EventHook::on(Image1, QEvent::DragEnter, [](QEvent *e) {
        auto *d = static_cast<QDragEnterEvent *>(e);
        if (d->mimeData()->hasFormat(kControlMime))
            d->acceptProposedAction();
        return true;
    });
    EventHook::on(Image1, QEvent::Drop, [this](QEvent *e) {
        auto *d = static_cast<QDropEvent *>(e);
        d->acceptProposedAction();
        // The question is asked once the drag is over.
        QPointer<QObject> source = d->source();
        QTimer::singleShot(0, this, guardedSlot(ErrorPlace::ChartDrop, [this, source] { Image1_DragDrop(source.data()); }));
        return true;
    });
}

void MainWindow::Lupa_Mas_Click()
{
    g().maximoDias = moreDays(g().maximoDias);
    DibujarGrafica();
}

void MainWindow::Lupa_menos_Click()
{
    g().maximoDias = fewerDays(g().maximoDias);
    DibujarGrafica();
}

void MainWindow::Logaritmica_Click() { DibujarGrafica(); }

void MainWindow::Image1_DragDrop(QObject *source)
{
    if (!source || source != Fecha_Fin)
        return;
    // The day is the one the chart drew, never the label's text read back.
    if (!FechaDibujada)
        return;
    const QDate day = *FechaDibujada;
    const int answer = services().msgBox(deleteDayQuestion(day), int(Msg::YesNo) + int(Msg::Question),
                                         QStringLiteral("Atención"));
    if (answer != Msg::Yes)
        return;
    deleteQuotesOfDay(day);
}
