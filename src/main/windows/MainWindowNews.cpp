// The news tab: the headlines of the current company fetched from the news
// site into the program folder, and the article of a headline opened in the
// browser.
#include "main/windows/MainWindow.h"
#include "main/windows/OnlineParts.h"

#include "core/Globals.h"
#include "core/SlotGuard.h"
#include "online/NewsFetch.h"
#include "platform/HttpDownload.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "text/Colors.h"
#include "text/RegionalNumbers.h"
#include "text/ShownLengths.h"
#include "text/TextConversions.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

namespace {
constexpr quint32 kTitleColor = 0x00804000;
} // namespace

void MainWindow::buildNews()
{
    QWidget *panel = pestana[0];
    Yahoo = named(new LabelButton(QStringLiteral("Yahoo! Noticias"), panel), QStringLiteral("Yahoo"));
    Yahoo->setTextFormat(Qt::PlainText);
    Yahoo->setFont(windowFont(8.25, true));
    Yahoo->setForeColor(colorFromNumber(kTitleColor));
    Yahoo->setGeometry(twipsRect(120, 60, 1740, 255));
    Yahoono = named(new QCheckBox(panel), QStringLiteral("Yahoono"));
    Yahoono->setGeometry(twipsRect(1920, 60, 255, 255));
    YahooNoticias = named(new QListWidget(panel), QStringLiteral("YahooNoticias"));
    QFont courier(QStringLiteral("DejaVu Sans Mono"));
    courier.setPointSizeF(8);
    YahooNoticias->setFont(courier);
    YahooNoticias->setGeometry(twipsRect(60, 360, 11580, 1755));
    Yahoourl = named(new QListWidget(panel), QStringLiteral("Yahoourl"));
    Yahoourl->setGeometry(twipsRect(60, 360, 11580, 1755));
    Yahoourl->hide();

    // The split notes of the chart share the panel until the first tick of
    // the online indicator shows the news in their place.
    Incidecaption = named(new QLabel(QStringLiteral("Incidencias"), panel), QStringLiteral("Incidecaption"));
    Incidecaption->setFont(windowFont(8.25, true));
    Incidecaption->setGeometry(twipsRect(6000, 60, 2000, 255));
    Noticias->setGeometry(twipsRect(6000, 360, 5580, 1755));
    for (QWidget *w : {static_cast<QWidget *>(Yahoo), static_cast<QWidget *>(Yahoono),
                       static_cast<QWidget *>(YahooNoticias)})
        w->hide();

    connect(Yahoo, &LabelButton::clicked, this, guardedSlot(ErrorPlace::NewsFetch, [this] { Yahoo_Click(); }));
    connect(Yahoono, &QCheckBox::toggled, this, guardedSlot(ErrorPlace::NewsBox, [this] { Yahoono_Click(); }));
    connect(YahooNoticias, &QListWidget::itemDoubleClicked, this, guardedSlot(ErrorPlace::NewsOpen, [this] { YahooNoticias_DblClick(); }));
}

void MainWindow::Yahoo_Click()
{
    // The download lets window events through; a fetch asked for meanwhile
    // (another click, a tab or company change) runs once this one ends.
    if (online_->newsRunning) {
        online_->newsAgain = true;
        return;
    }
    online_->newsRunning = true;
    do {
        online_->newsAgain = false;
        guarded(ErrorPlace::NewsFetch, [this] {
            YahooNoticias->clear();
            Yahoourl->clear();
            YahooNoticias->addItem(QStringLiteral("Conectando..."));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (!Yahoono->isChecked()) {
                YahooNoticias->clear();
                Yahoourl->clear();
                return;
            }
            BusyCursor hourglass;
            const QString address =
                News::newsPageAddress(Settings::text(QString::fromLatin1(News::SiteKey)), Seleccion.newsTicker());
            News::Headlines found;
            switch (News::downloadNewsPage(g().programFolder, address, &found)) {
            case News::Download::Rewritten: obtenernoticias(found); break;
            case News::Download::Missing: YahooNoticias->addItem(QStringLiteral("No disponible")); break;
            case News::Download::TooLarge:
                YahooNoticias->addItem(QStringLiteral("No disponible: la página pasa de ") + sizeText(downloadMaxBytes()));
                break;
            case News::Download::Failed: YahooNoticias->addItem(QStringLiteral("No Disponible")); break;
            }
        });
    } while (online_->newsAgain);
    online_->newsRunning = false;
}

void MainWindow::Yahoono_Click() { Yahoo_Click(); }

void MainWindow::obtenernoticias(const News::Headlines &found)
{
    YahooNoticias->clear();
    Yahoourl->clear();
    // Items show their text as plain text, never read as markup; the page
    // wrote the titles, so each is put on one line and cut to a length the
    // list lays out at once.
    for (const QString &title : found.titles)
        YahooNoticias->addItem(shownOnOneLine(title, ShownLength::Headline));
    Yahoourl->addItems(found.links);
}

void MainWindow::YahooNoticias_DblClick()
{
    const int row = YahooNoticias->currentRow();
    if (row < 0 || row >= Yahoourl->count())
        return;
    // Only an http or https address opens; a status row has no link.
    openWebAddress(QUrl(Yahoourl->item(row)->text(), QUrl::StrictMode));
}
