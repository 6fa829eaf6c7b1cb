/*
 * Shows a line under a hovered label in a window and hides it again when the pointer reaches any
 * other tag. One program-wide holder, reached through lastLine, keeps a guarded pointer to the
 * line shown last and watches that line's window. HoverUnderline places and colours a line with
 * placeUnderline and labelTextColor, shows it and records it, while any tag outside the main
 * window's set hides whatever the holder still points to. gUltimaLinea reads the same holder.
 */
#include "widgets/HoverUnderline.h"

#include "widgets/LineShape.h"

#include <QEvent>
#include <QPointer>

namespace {

// Holds the line shown last and lets go of it when the line's window closes
// or hides, so that a later hide never reaches into a closed window.
class LastLine : public QObject {
public:
    LineShape *get() const { return line_.data(); }

    // The filter is taken off the old window first, so only one window is ever watched; a null
    // line leaves none watched.
    void set(LineShape *line)
    {
        if (window_)
            window_->removeEventFilter(this);
        line_ = line;
        window_ = line ? line->window() : nullptr;
        if (window_)
            window_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only a hide the program causes, such as hide() or close(), drops the line; a spontaneous
        // one such as minimising keeps it. Returning false still lets the window get the event.
        if (watched == window_ && event->type() == QEvent::Hide && !event->spontaneous())
            set(nullptr);
        return false;
    }

private:
    QPointer<LineShape> line_;
    QPointer<QWidget> window_;
};

// A function-local static, made on first use and shared by every window.
LastLine &lastLine()
{
    static LastLine holder;
    return holder;
}

bool isMainWindowTag(const QString &tag)
{
    static const QStringList tags = {QStringLiteral("Cotizaciones"), QStringLiteral("Importar"),
                                     QStringLiteral("Siguiente"),    QStringLiteral("Anterior"),
                                     QStringLiteral("Comprar"),      QStringLiteral("Vender"),
                                     QStringLiteral("Favorito"),     QStringLiteral("Mas"),
                                     QStringLiteral("Menos")};
    return tags.contains(tag);
}

} // namespace

void placeUnderline(const QWidget *label, LineShape *line)
{
    // The line normally shares the label's container; map when it does not.
    QPoint topLeft = label->pos();
    QWidget *container = line->parentWidget();
    // Mapping happens only within one window. Example: a label at (10,5) inside a frame at
    // (100,50), with the line in the window itself, gives (110,55).
    if (container && label->parentWidget() != container && label->window() == line->window())
        topLeft = container->mapFrom(label->window(), label->mapTo(label->window(), QPoint(0, 0)));
    // The label's bottom edge: top 55 plus height 20 puts the line at y 75.
    const int y = topLeft.y() + label->height();
    line->setPoints(topLeft.x(), y, topLeft.x() + label->width(), y);
}

QColor labelTextColor(const QWidget *label) { return label->palette().color(label->foregroundRole()); }

void HoverUnderline(const QString &tag, QWidget *label, LineShape *line)
{
    if (tag == QLatin1String("Subrallame")) {
        if (!label || !line)
            return;
        placeUnderline(label, line);
        line->setBorderColor(labelTextColor(label));
        // Raised so the line is drawn over the label it shares a container with.
        line->raise();
        line->show();
        lastLine().set(line);
        return;
    }
    // The main window's tags return before the hide, so they leave any shown line in place.
    if (isMainWindowTag(tag))
        return;
    if (LineShape *last = lastLine().get())
        last->hide();
}

LineShape *gUltimaLinea() { return lastLine().get(); }
