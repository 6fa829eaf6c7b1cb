/*
 * Turns each mouse-move tag into changes of a few window controls. Se_Mueve chooses, per tag,
 * which underline to show, which list-mode arrow to light and which back colours the zoom labels
 * get. It applies them through two setters that touch a widget only when its state differs. The
 * line shown last is held in a QPointer, so a line deleted meanwhile reads as null instead of
 * dangling.
 */
#include "main/windows/HoverFeedback.h"

#include "text/Colors.h"
#include "widgets/HoverUnderline.h"
#include "widgets/LineShape.h"

#include <QWidget>

namespace {

// Only a real change repaints: mouse-move events come many times a second.
void setVisibleIfChanged(QWidget *w, bool visible)
{
    // isHidden() equal to the wanted visibility means the widget is in the other state; a null
    // widget, such as a missing control, is skipped.
    if (w && w->isHidden() == visible)
        w->setVisible(visible);
}

void setBackIfChanged(QWidget *w, quint32 colour)
{
    // A widget that does not fill its background yet is always painted, even when its palette
    // already holds the colour, since without auto-fill that colour would not show.
    if (!w || (w->autoFillBackground() && backColorNumber(w) == colour))
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colorFromNumber(colour));
    w->setPalette(p);
    w->setAutoFillBackground(true);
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
            // Only a LineShape is placed and recoloured; any other widget given as the line is
            // just raised and shown.
            auto *shape = qobject_cast<LineShape *>(line);
            // The title's bar keeps the place the window's layout gave it.
            if (shape && line != Shape111)
                placeUnderline(label, shape);
            if (shape)
                shape->setBorderColor(labelTextColor(label));
            line->raise();
            setVisibleIfChanged(line, true);
            // Earlier lines stay shown: only the catch-all branch hides a line, and then only this
            // last one.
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
