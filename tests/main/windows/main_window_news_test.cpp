// The news tab against a local news site: the page of the current ticker is
// fetched into the program folder and its headlines listed; a failure shows
// its status under "Conectando..."; a double-click opens web articles only.
#include "import/ClosingPriceDownload.h"
#include "import/windows/WebDownloadWindow.h"
#include "main/ListsFixture.h"
#include "main/LowerTabs.h"
#include "main/windows/MainWindow.h"
#include "online/NewsFetch.h"
#include "platform/HttpDownload.h"
#include "platform/Settings.h"
#include "support/FileBytes.h"
#include "support/LocalHttpServer.h"
#include "support/SilentNameServer.h"
#include "support/WidgetInput.h"
#include "text/ShownLengths.h"
#include "widgets/LabelButton.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <memory>

namespace {

QStringList rows(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Two headlines on one line of bare line feeds, a headline whose link is no
// web address and one with markup in its title.
const QByteArray kPage = "<ul>\n<li><a href=\"http://noticias.example/tef/1.html\"><b>Telefónica sube</b></a> (EFE)\n"
                         "<li><a href=\"file:///etc/passwd\">Local</a>\n"
                         "<li><a href=\"https://noticias.example/tef/2.html\"><script>x()</script></a>\n</ul>";

// The chart is drawn elsewhere; here a company change only looks the
// company up and refreshes the current tab.
struct NewsWindow : MainWindow {
    void DibujarGrafica() override {}
    void RebuildPortfolioSeries(int &) override {}
};

struct NewsTab : ListsFixture {
    LocalHttpServer server;
    std::unique_ptr<NewsWindow> p;

    // The download window that "Importar" opens runs its download, is read
    // by `read` and closed with its button.
    void whenDownloadShown(std::function<void(WebDownloadWindow *)> read)
    {
        fake->modalDriver = [read = std::move(read)](QWidget *window) {
            auto *download = qobject_cast<WebDownloadWindow *>(window);
            ASSERT_NE(download, nullptr);
            QCoreApplication::sendPostedEvents(download, QEvent::MetaCall); // its load handler runs the download
            read(download);
            download->Command1->click();
        };
    }

    void SetUp() override
    {
        ListsFixture::SetUp();
        Settings::setValue(QString::fromLatin1(DownloadSettings::TimeoutMs), 20000);
        Settings::setValue(QString::fromLatin1(News::SiteKey), server.url());
        p = std::make_unique<NewsWindow>();
        g().abrev3 = QStringLiteral("TEF");
    }
    void TearDown() override
    {
        p.reset();
        ListsFixture::TearDown();
    }
    QString file(const char *name) const { return folder.file(QString::fromLatin1(name)); }
    // Ticks the box without the fetch that its click starts.
    void tickQuietly()
    {
        const QSignalBlocker quiet(p->Yahoono);
        p->Yahoono->setChecked(true);
    }
};

TEST_F(NewsTab, TheTickersPageIsFetchedAndItsHeadlinesListed)
{
    server.serve(QStringLiteral("/n/T/TEF.mc.html"), kPage);
    p->Yahoono->setChecked(true); // the click fetches
    EXPECT_EQ(server.requests, QStringList{"/n/T/TEF.mc.html"});
    EXPECT_EQ(rows(p->YahooNoticias),
              QStringList({"Telefónica sube</b> (EFE)", "Local", "<script>x()</script>"}));
    EXPECT_EQ(rows(p->Yahoourl), QStringList({"http://noticias.example/tef/1.html", "file:///etc/passwd",
                                              "https://noticias.example/tef/2.html"}));
    EXPECT_EQ(bytesOf(file(News::PageFile)), kPage);
    EXPECT_EQ(bytesOf(file(News::RewrittenFile)), News::rewriteLineEnds(kPage));
    EXPECT_EQ(fake->busyDepth, 0);
    EXPECT_EQ(fake->busyCalls, 1);

    // Only web articles open, through the desktop.
    for (int row : {0, 1, 2}) {
        p->YahooNoticias->setCurrentRow(row);
        p->YahooNoticias_DblClick();
    }
    EXPECT_EQ(fake->opened, std::vector<QUrl>({QUrl("http://noticias.example/tef/1.html"),
                                               QUrl("https://noticias.example/tef/2.html")}));
}

// The page writes the titles: a title of a megabyte and one full of line
// breaks come to the list cut and on one line; their links stay whole.
TEST_F(NewsTab, LongAndBrokenTitlesAreListedOnOneLineAndCut)
{
    const QByteArray page = "<li><a href=\"https://noticias.example/1.html\">" + QByteArray(1'000'000, 't') +
                            "\n<li><a href=\"https://noticias.example/2.html\">uno\x0b" "dos\x0c" "tres\xc2\x85"
                            "cuatro\xe2\x80\xa8" "cinco\xe2\x80\xa9" "seis\tsiete\n";
    server.serve(QStringLiteral("/n/T/TEF.mc.html"), page);
    p->Yahoono->setChecked(true);
    EXPECT_EQ(rows(p->YahooNoticias),
              QStringList({QString(ShownLength::Headline - 1, QLatin1Char('t')) + QChar(0x2026),
                           "uno dos tres cuatro cinco seis siete"}));
    EXPECT_EQ(rows(p->Yahoourl), QStringList({"https://noticias.example/1.html", "https://noticias.example/2.html"}));
}

// A page of more headlines than the list keeps, a line without a link among
// them: the list holds the first MaxHeadlines in page order, each beside
// its own link, and nothing of the rest.
TEST_F(NewsTab, APageOfManyHeadlinesListsTheFirstOnes)
{
    const int total = int(News::MaxHeadlines) + 40;
    QByteArray page = "<li><a href=sin enlace\n";
    for (int i = 0; i < total; ++i)
        page += "<li><a href=\"https://n.example/" + QByteArray::number(i) + "\">titular " + QByteArray::number(i) + '\n';
    server.serve(QStringLiteral("/n/T/TEF.mc.html"), page);
    p->Yahoono->setChecked(true);
    const QStringList titles = rows(p->YahooNoticias), links = rows(p->Yahoourl);
    ASSERT_EQ(titles.size(), News::MaxHeadlines);
    ASSERT_EQ(links.size(), News::MaxHeadlines);
    for (const int i : {0, int(News::MaxHeadlines) - 1}) {
        EXPECT_EQ(titles.at(i), QStringLiteral("titular %1").arg(i));
        EXPECT_EQ(links.at(i), QStringLiteral("https://n.example/%1").arg(i));
    }
}

TEST_F(NewsTab, AFailedFetchShowsItsStatusAndOpensNothing)
{
    server.status(QStringLiteral("/n/T/TEF.mc.html"), 404, kPage);
    server.cut(QStringLiteral("/n/C/CUT.mc.html"), kPage);
    const QString refused = QStringLiteral("http://127.0.0.1:%1").arg(LocalHttpServer::refusingPort());
    const struct {
        const char *name;
        QString site;
        QString ticker;
        QStringList requests;
    } cases[] = {
        {"an error page", server.url(), "TEF", {"/n/T/TEF.mc.html"}},
        {"a cut transfer", server.url(), "CUT", {"/n/C/CUT.mc.html"}},
        {"a refused connection", refused, "TEF", {}},
        {"no ticker", server.url(), "", {}},
        {"no news site", "", "TEF", {}},
    };
    tickQuietly();
    for (const auto &c : cases) {
        // What an earlier fetch left is not taken for this one's page.
        writeBytes(file(News::PageFile), kPage);
        server.requests.clear();
        Settings::setValue(QString::fromLatin1(News::SiteKey), c.site);
        g().abrev3 = c.ticker;
        emit p->Yahoo->clicked();
        EXPECT_EQ(server.requests, c.requests) << c.name;
        EXPECT_EQ(rows(p->YahooNoticias), QStringList({"Conectando...", "No Disponible"})) << c.name;
        EXPECT_EQ(p->Yahoourl->count(), 0) << c.name;
        EXPECT_FALSE(QFileInfo::exists(file(News::PageFile))) << c.name;
        EXPECT_EQ(fake->busyDepth, 0) << c.name;
        for (int row : {0, 1}) {
            p->YahooNoticias->setCurrentRow(row);
            p->YahooNoticias_DblClick();
        }
        EXPECT_TRUE(fake->opened.empty()) << c.name;
    }
}

// A page longer than a download may be is not taken: the list says why.
TEST_F(NewsTab, APagePastTheDownloadsCapIsNamedWithTheCap)
{
    Settings::setValue(QString::fromLatin1(DownloadSettings::MaxBytes), 1024);
    server.serve(QStringLiteral("/n/T/TEF.mc.html"), kPage + QByteArray(1024, ' '));
    p->Yahoono->setChecked(true);
    EXPECT_EQ(rows(p->YahooNoticias), QStringList({"Conectando...", "No disponible: la página pasa de 1 KB"}));
    EXPECT_EQ(p->Yahoourl->count(), 0);
}

TEST_F(NewsTab, AnUntickedBoxFetchesNothing)
{
    server.serve(QStringLiteral("/n/T/TEF.mc.html"), kPage);
    emit p->Yahoo->clicked();
    p->Pestanas_Click(LowerTabs::News);
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_EQ(p->YahooNoticias->count(), 0);
    EXPECT_EQ(p->Yahoourl->count(), 0);
    EXPECT_FALSE(QFileInfo::exists(file(News::PageFile)));

    p->Yahoono->setChecked(true);
    EXPECT_EQ(p->YahooNoticias->count(), 3);
    // Unticking empties both lists and asks nothing more.
    p->Yahoono->setChecked(false);
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_EQ(p->YahooNoticias->count(), 0);
    EXPECT_EQ(p->Yahoourl->count(), 0);
}

TEST_F(NewsTab, TheNewsFollowTheCompanyWhileTheirTabIsCurrent)
{
    server.serve(QStringLiteral("/n/T/TEF.mc.html"), kPage);
    server.serve(QStringLiteral("/n/N/NAN.mc.html"), "<li><a href=\"http://n.example/n\">Ñandú</a>\r\n");
    tickQuietly();
    p->Text1->setText(QStringLiteral("Telefónica")); // the Inicio tab: no fetch
    EXPECT_TRUE(server.requests.isEmpty());
    p->Pestanas_Click(LowerTabs::News);
    p->Text1->setText(QStringLiteral("Ñandú Ibérica"));
    EXPECT_EQ(server.requests, QStringList({"/n/T/TEF.mc.html", "/n/N/NAN.mc.html"}));
    EXPECT_EQ(rows(p->YahooNoticias), QStringList{"Ñandú"});
    EXPECT_EQ(rows(p->Yahoourl), QStringList{"http://n.example/n"});
}

// The portfolio has no news of its own: with it as the current company the
// tab asks the site for nothing (not the news of the company shown before)
// and says the news are not available.
TEST_F(NewsTab, ThePortfolioFetchesNoNews)
{
    server.serve(QStringLiteral("/n/T/TEF.mc.html"), kPage);
    tickQuietly();
    p->Text1->setText(QStringLiteral("Telefónica"));
    p->Pestanas_Click(LowerTabs::News);
    ASSERT_EQ(server.requests, QStringList{"/n/T/TEF.mc.html"});

    p->Text1->setText(QStringLiteral("TOLVENA Pepe"));
    EXPECT_EQ(server.requests, QStringList{"/n/T/TEF.mc.html"});
    EXPECT_EQ(rows(p->YahooNoticias), QStringList({"Conectando...", "No Disponible"}));
    EXPECT_EQ(p->Yahoourl->count(), 0);
    emit p->Yahoo->clicked();
    EXPECT_EQ(server.requests, QStringList{"/n/T/TEF.mc.html"});
    EXPECT_EQ(rows(p->YahooNoticias), QStringList({"Conectando...", "No Disponible"}));
}

TEST_F(NewsTab, AFetchAskedForDuringAFetchRunsAfterIt)
{
    server.serve(QStringLiteral("/n/T/TEF.mc.html"), kPage);
    server.serve(QStringLiteral("/n/N/NAN.mc.html"), "<li><a href=\"http://n.example/n\">Ñandú</a>\r\n");
    tickQuietly();
    server.onRequest = [this](const QString &path) {
        if (path.contains(QLatin1String("TEF"))) {
            g().abrev3 = QStringLiteral("NAN");
            emit p->Yahoo->clicked(); // while the first page is on its way
        }
    };
    emit p->Yahoo->clicked();
    EXPECT_EQ(server.requests, QStringList({"/n/T/TEF.mc.html", "/n/N/NAN.mc.html"}));
    EXPECT_EQ(rows(p->YahooNoticias), QStringList{"Ñandú"});
    EXPECT_EQ(fake->busyDepth, 0);
}

// The news box ticked and the news site silent: "Importar" clicked while the
// headlines are awaited still fetches and stores the days. The fetch waiting
// underneath gives way: the tab says the news are not available, and the
// next company change asks for them again.
TEST_F(NewsTab, ImportarWhileTheNewsAreAwaitedStoresTheDays)
{
    // Far longer than the test: the news fetch must end by giving way.
    Settings::setValue(QString::fromLatin1(DownloadSettings::TimeoutMs), 20000);
    LocalHttpServer services;
    Settings::setValue(ClosingPriceDownload::serviceKey(1), services.url(QStringLiteral("/cierres/")));
    services.serve(QStringLiteral("/cierres/060110.txt"),
                   "TEF,20060110,12,13,12,12.75,800\r\nNAN,20060110,10,11,10,10.5,20\r\n");
    fake->clock = QDateTime(QDate(2006, 1, 11), QTime(9, 0));
    server.hangEverything();
    server.onRequest = [this](const QString &) { clickWidget(p->boton_Importar[1]); };
    QStringList ok, failed;
    QString status;
    whenDownloadShown([&](WebDownloadWindow *download) {
        ok = rows(download->Ok);
        failed = rows(download->fallo);
        status = download->Label1->text();
    });

    p->Yahoono->setChecked(true);

    EXPECT_EQ(server.requests, QStringList{"/n/T/TEF.mc.html"});
    EXPECT_EQ(services.requests, QStringList({"/cierres/060109.txt", "/cierres/060110.txt"}));
    EXPECT_EQ(ok, QStringList{"10/01/2006"});
    EXPECT_EQ(failed, QStringList{"09/01/2006"}); // present already
    EXPECT_EQ(status, QStringLiteral(" I m p o r t a c i ó n    F i n a l i z a d a."));
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT count(*) FROM bolsa WHERE Fecha = '2006-01-10'")).toInt(), 2);
    EXPECT_EQ(rows(p->YahooNoticias), QStringList({"Conectando...", "No Disponible"}));
    EXPECT_EQ(p->Yahoourl->count(), 0);
    EXPECT_EQ(fake->busyDepth, 0);

    // The news are asked for again at the next company change.
    server.onRequest = nullptr;
    server.serve(QStringLiteral("/n/T/TEF.mc.html"), kPage);
    server.serve(QStringLiteral("/n/N/NAN.mc.html"), "<li><a href=\"http://n.example/n\">Ñandú</a>\r\n");
    p->Pestanas_Click(LowerTabs::News);
    p->Text1->setText(QStringLiteral("Ñandú Ibérica"));
    EXPECT_EQ(server.requests.last(), QStringLiteral("/n/N/NAN.mc.html"));
    EXPECT_EQ(rows(p->YahooNoticias), QStringList{"Ñandú"});
}

// "Importar" clicked while the news site's name is still being looked up:
// the news fetch gives way at once, and the first day is asked for while the
// name server keeps that look-up waiting.
TEST_F(NewsTab, ImportarDuringTheNewsSitesNameLookUpAsksForTheDaysAtOnce)
{
    const std::unique_ptr<SilentNameServer> names = SilentNameServer::inNetworkOfItsOwn();
    if (!names)
        return;
    Settings::setValue(QString::fromLatin1(News::SiteKey), SilentNameServer::url());
    LocalHttpServer services;
    Settings::setValue(ClosingPriceDownload::serviceKey(1), services.url(QStringLiteral("/cierres/")));
    services.serve(QStringLiteral("/cierres/060110.txt"), "TEF,20060110,12,13,12,12.75,800\r\n");
    fake->clock = QDateTime(QDate(2006, 1, 11), QTime(9, 0));
    names->onQuestion = [&] {
        if (names->questions() == 1)
            clickWidget(p->boton_Importar[1]);
    };
    QStringList pendingAtRequest;
    services.onRequest = [&](const QString &path) {
        if (names->lookUpPending())
            pendingAtRequest << path;
    };
    QStringList ok;
    whenDownloadShown([&](WebDownloadWindow *download) { ok = rows(download->Ok); });

    p->Yahoono->setChecked(true);

    ASSERT_GE(names->questions(), 1);
    EXPECT_EQ(services.requests, QStringList({"/cierres/060109.txt", "/cierres/060110.txt"}));
    EXPECT_EQ(pendingAtRequest, services.requests);
    EXPECT_EQ(ok, QStringList{"10/01/2006"});
    EXPECT_EQ(rows(p->YahooNoticias), QStringList({"Conectando...", "No Disponible"}));
    EXPECT_EQ(fake->busyDepth, 0);
}

} // namespace
