// The lower tab panel: selecting a tab, refreshing its panel for the current
// company, and the double-click that opens the operations history.
#include "widgets/EventHook.h"
#include "main/LowerTabs.h"
#include "main/windows/MainWindow.h"

#include "core/SlotGuard.h"
#include "text/Colors.h"
#include "widgets/LabelButton.h"
#include "widgets/LineShape.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>

namespace {

// Either pointer may be null when the tab map has no entry for the index (a missing key gives a
// null value); that part is then simply not painted.
void paintTab(LabelButton *caption, QFrame *shape, bool selected)
{
    if (caption)
        caption->setForeColor(colorFromNumber(selected ? LowerTabs::SelectedCaption : LowerTabs::OtherCaption));
    if (shape)
        shape->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #b8a8b8; border-top: none;"
                                            " border-bottom-left-radius: 6px; border-bottom-right-radius: 6px;")
                                 .arg(colorFromNumber(selected ? LowerTabs::SelectedShape : LowerTabs::OtherShape).name()));
}

} // namespace

void MainWindow::buildTabs()
{
    connect(Pesta, &QLineEdit::textChanged, this, guardedSlot(ErrorPlace::TabNameBox, [this] { Pesta_Change(); }));
    // The underline shared by every caption: it starts hidden and is moved and shown by Se_Mueve
    // while the pointer crosses a caption.
    Subralla[2] = new LineShape(Picture4);
    Subralla[2]->setObjectName(QStringLiteral("Subralla"));
    Subralla[2]->setProperty("Index", 2);
    Subralla[2]->hide();
    for (auto it = Pestanas.cbegin(); it != Pestanas.cend(); ++it) {
        const int index = it.key();
        LabelButton *caption = it.value();
        // The index is captured by value, so each caption's double-click reports its own tab.
        connect(caption, &LabelButton::doubleClicked, this, guardedSlot(ErrorPlace::TabDoubleClick, [this, index] { Pestanas_DblClick(index); }));
        connect(caption, &LabelButton::mouseMoved, this,
                [this, caption] { Se_Mueve(QStringLiteral("Subrallame"), caption, Subralla[2]); });
    }
    // Over a panel the pointer takes the line away.
    for (QWidget *panel : pestana) {
        panel->setMouseTracking(true);
        // Returning false lets the panel still receive its own mouse-move event after the
        // underline is taken away.
        EventHook::on(panel, QEvent::MouseMove, [this](QEvent *) {
            Se_Mueve(QString(), titular[1], titular[1]);
            return false;
        });
    }
}

void MainWindow::Pestanas_Click(int Index)
{
    // The panels sit stacked inside Marco[1]; moving that frame up by the panel's own y brings the
    // panel to the top. For example, a panel at y = 300 puts Marco[1] at y = -300. Tabs without a
    // panel, or whose panel is not in pestana, leave the frame where it is.
    if (const auto panel = LowerTabs::panelOf(Index); panel && pestana.contains(*panel))
        Marco[1]->move(Marco[1]->x(), -pestana[*panel]->y());
    MarcoChat->setVisible(Index == LowerTabs::Chat);
    if (Index == LowerTabs::Chat)
        MarcoChat->raise();
    // The new tab is painted as selected first; the old one is greyed only when it differs, so
    // clicking the current tab never unpaints it.
    paintTab(Pestanas.value(Index), Pestana.value(Index), true);
    if (PestanaActual != Index)
        paintTab(Pestanas.value(PestanaActual), Pestana.value(PestanaActual), false);
    PestanaActual = Index;
    // The switch shows before the panel is refreshed; the user's own input
    // waits, so no second click starts meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Writing the index into Pesta is what starts the refresh: its textChanged signal runs
    // Pesta_Change.
    Pesta->setText(QString::number(Index));
}

void MainWindow::Pesta_Change()
{
    bool ok = false;
    const int tab = Pesta->text().toInt(&ok);
    // Text that is not a whole number refreshes nothing.
    if (!ok)
        return;
    guarded(ErrorPlace::TabNameBox, [&] {
        switch (LowerTabs::refreshOf(tab)) {
        case LowerTabs::Refresh::News: Yahoo_Click(); break;
        case LowerTabs::Refresh::Note: CargarComentario(CodigoActual()); break;
        case LowerTabs::Refresh::Indicator: DibuGrafi3(Pestanas.value(tab)->text()); break;
        case LowerTabs::Refresh::Operations: VerOperaciones(CodigoActual()); break;
        case LowerTabs::Refresh::Nothing: break;
        }
    });
}

void MainWindow::DibuGrafi3(const QString &caption)
{
    // A caption that names no indicator leaves TipoIndicador and the chart unchanged.
    if (const auto indicator = LowerTabs::indicatorOfCaption(caption)) {
        TipoIndicador = *indicator;
        DibujarGrafica();
    }
}

// The index is ignored: a double-click on any tab opens the same operations history.
void MainWindow::Pestanas_DblClick(int) { mostrarHistorico(); }
