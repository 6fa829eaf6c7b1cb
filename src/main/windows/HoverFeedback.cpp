#include "main/windows/HoverFeedback.h"

#include "text/Colors.h"
#include "widgets/LabelButton.h"
#include "widgets/LineShape.h"

#include <QWidget>

namespace {

// Only a real change repaints: mouse-move events come many times a second.
void setVisibleIfChanged(QWidget *w, bool visible)
{
    if (w && w->isHidden() == visible)
        w->setVisible(visible);
}

void setBackIfChanged(QWidget *w, quint32 colour)
{
    if (!w || (w->autoFillBackground() && backColorNumber(w) == colour))
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colorFromNumber(colour));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QColor foreColorOf(QWidget *label)
{
    if (auto *button = qobject_cast<LabelButton *>(label))
        return button->foreColor();
    return label->palette().color(label->foregroundRole());
}

} // namespace

quint32 backColorNumber(const QWidget *w) { return quint32(colorNumber(w->palette().color(QPalette::Window))); }

void HoverFeedback::highlights(bool siguiente, bool anterior)
{
    setVisibleIfChanged(ResalteSiguiente, siguiente);
    setVisibleIfChanged(ResalteAnterior, anterior);
}

void HoverFeedback::zoom(quint32 mas, quint32 menos)
{
    setBackIfChanged(Lupa_Mas, mas);
    setBackIfChanged(Lupa_menos, menos);
}

void HoverFeedback::Se_Mueve(const QString &tag, QWidget *label, QWidget *line)
{
    if (tag == QLatin1String("Subrallame")) {
        if (label && line) {
            auto *shape = qobject_cast<LineShape *>(line);
            if (shape && line != Shape111) {
                // The line normally shares the label's container; map when it does not.
                QPoint topLeft = label->pos();
                QWidget *container = line->parentWidget();
                if (container && label->parentWidget() != container && label->window() == line->window())
                    topLeft = container->mapFrom(label->window(), label->mapTo(label->window(), QPoint(0, 0)));
                const int y = topLeft.y() + label->height();
                shape->setPoints(topLeft.x(), y, topLeft.x() + label->width(), y);
            }
            if (shape)
                shape->setBorderColor(foreColorOf(label));
            line->raise();
            setVisibleIfChanged(line, true);
            ultimaLinea_ = line;
        }
        highlights(false, false);
        zoom(MasNormal, MenosNormal);
    } else if (tag == QLatin1String("Siguiente")) {
        highlights(true, false);
        zoom(MasNormal, MenosNormal);
    } else if (tag == QLatin1String("Anterior")) {
        highlights(false, true);
        zoom(MasNormal, MenosNormal);
    } else if (tag == QLatin1String("Cotizaciones") || tag == QLatin1String("Importar") ||
               tag == QLatin1String("Comprar") || tag == QLatin1String("Vender") || tag == QLatin1String("Favorito")) {
        highlights(false, false);
        zoom(MasNormal, MenosNormal);
    } else if (tag == QLatin1String("Mas")) {
        setBackIfChanged(Lupa_Mas, MasLit);
        highlights(false, false);
        setBackIfChanged(Lupa_menos, MenosNormal);
    } else if (tag == QLatin1String("Menos")) {
        setBackIfChanged(Lupa_menos, MenosLit);
        highlights(false, false);
        setBackIfChanged(Lupa_Mas, MasNormal);
    } else {
        if (QWidget *last = ultimaLinea_.data())
            setVisibleIfChanged(last, false);
        highlights(false, false);
        zoom(MasNormal, MenosNormal);
    }
}
