// The main window's answer to the mouse pointer: a line under the label
// button it is over, a highlight over the list-mode arrow it is over, and
// the zoom labels' back colours; moving over the background or a panel
// takes them away. Every mouse-move handler of the window calls Se_Mueve
// with a tag that says what to show.
#pragma once

#include <QPointer>
#include <QString>

class LineShape;
class QWidget;

class HoverFeedback {
public:
    // Zoom labels' back colours (colour numbers).
    static constexpr quint32 MasNormal = 0xFFFF80, MasLit = 0xC0C000;
    static constexpr quint32 MenosNormal = 0xFF00, MenosLit = 0xC000;

    // The window's controls that the feedback changes; any may be missing.
    LineShape *Shape111 = nullptr;           // the title label's bar, placed by the window's layout
    QWidget *ResalteSiguiente = nullptr;
    QWidget *ResalteAnterior = nullptr;
    QWidget *Lupa_Mas = nullptr;
    QWidget *Lupa_menos = nullptr;

    // "Subrallame" puts `line` under `label` in the label's text colour and
    // leaves any other line shown; "Siguiente" and "Anterior" light one arrow;
    // "Mas" and "Menos" light one zoom label; the tags of the window's other
    // buttons only clear the highlights; any other tag also hides the line
    // shown last.
    void Se_Mueve(const QString &tag, QWidget *label, QWidget *line);

    // The line or bar shown last (UltimaLinea); null before the first.
    QWidget *UltimaLinea() const { return ultimaLinea_.data(); }

private:
    void highlights(bool siguiente, bool anterior);
    void zoom(quint32 mas, quint32 menos);

    QPointer<QWidget> ultimaLinea_;
};

// The back colour a widget fills itself with (its palette's window colour).
quint32 backColorNumber(const QWidget *w);
