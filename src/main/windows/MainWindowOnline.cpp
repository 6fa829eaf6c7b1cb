// The online indicator: the one-second tick that turns the internet flag on,
// shows the news controls and lights the dot beside the machine's address.
#include "main/windows/MainWindow.h"
#include "main/windows/OnlineParts.h"

#include "core/Globals.h"
#include "online/LocalAddress.h"
#include "text/Colors.h"
#include "widgets/FilledCircle.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

namespace {
// Colours of the indicator: it starts red, and the first tick fills it green.
constexpr quint32 kRed = 0x000000FF;
constexpr quint32 kGreen = 0x0000FF00;
} // namespace

void MainWindow::buildOnline()
{
    // online_ must exist before buildNews, whose handlers read its news flags.
    online_ = new OnlineParts(this);
    IndicadorOnline = named(new FilledCircle(colorFromNumber(kRed), this), QStringLiteral("IndicadorOnline"));
    IndicadorOnline->setGeometry(twipsRect(180, 9450, 195, 195));
    LabelOnline = named(new QLabel(QStringLiteral("Desconectado"), this), QStringLiteral("LabelOnline"));
    LabelOnline->setTextFormat(Qt::PlainText);
    LabelOnline->setFont(windowFont(7));
    LabelOnline->setGeometry(twipsRect(435, 9450, 2400, 240));
    buildNews();
    buildExport();
}

void MainWindow::Timer1_Timer()
{
    // The flag is set on every tick, so online is always true here. Each tick therefore shows the
    // news controls and hides the split notes.
    g().internet = true;
    const bool online = g().internet;
    Yahoo->setVisible(online);
    Yahoono->setVisible(online);
    YahooNoticias->setVisible(online);
    Noticias->setVisible(!online);
    Incidecaption->setVisible(!online);
    IndicadorOnline->setFillColor(colorFromNumber(kGreen));
    // The caption changes from "Desconectado" to the machine's address.
    LabelOnline->setText(LocalAddress::text());
}
