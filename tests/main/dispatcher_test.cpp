// The current-company dispatcher: its order of steps, the links it finds,
// and the portfolio rebuild that a second change cannot start on top of.
#include "main/CompanyDispatcher.h"
#include "main/OutsideLinks.h"

#include "main/ListsFixture.h"
#include "platform/Settings.h"

#include <stdexcept>

namespace {

// Each step appends a label to `calls`, and the text step returns `box`. A test sets `box`, fires
// a change and compares the whole sequence of steps.
struct Dispatcher : ListsFixture {
    QString box;
    QStringList calls;
    // rebuildDepth counts the rebuilds still running, and deepestRebuild keeps its highest value.
    // A value of 2 would mean a rebuild started inside another one.
    int rebuildDepth = 0;
    int deepestRebuild = 0;
    std::function<void()> duringRebuild;
    CompanyDispatcher d;

    void SetUp() override
    {
        ListsFixture::SetUp();
        CompanyDispatcher::Steps s;
        s.text = [this] { return box; };
        s.saveNote = [this] { calls << "note"; };
        s.rebuildPortfolio = [this](int &mode) {
            calls << QStringLiteral("rebuild %1").arg(mode);
            ++rebuildDepth;
            deepestRebuild = std::max(deepestRebuild, rebuildDepth);
            if (duringRebuild)
                std::exchange(duringRebuild, nullptr)();
            --rebuildDepth;
        };
        s.quitarVerOperaciones = [this] { calls << "markers"; };
        s.clearSearch = [this] { calls << "search"; };
        // The label carries d.CodigoActual at the moment links are shown. "links 34005" proves the
        // code was set before this step.
        s.showLinks = [this] { calls << QStringLiteral("links %1").arg(d.CodigoActual); };
        s.dibujarGrafica = [this] { calls << "chart " + box; };
        s.pestaChange = [this] { calls << "tab"; };
        d.setSteps(s);
    }

    void choose(const QString &name)
    {
        box = name;
        // Clearing here leaves only this change's steps for the next expectation.
        calls.clear();
        d.Text1_Change();
    }
};

TEST_F(Dispatcher, StepsRunInOrderAndOnlyTheCapitalPrefixRebuildsThePortfolio)
{
    choose(QStringLiteral("TOLVENA Pepe"));
    // "TOLVENA Pepe" names the portfolio series of user 5, code 34005. Only this capitalised form
    // adds the rebuild with mode 1, between the note and the markers.
    EXPECT_EQ(calls, QStringList({"note", "rebuild 1", "markers", "search", "links 34005", "chart TOLVENA Pepe", "tab"}));
    EXPECT_EQ(d.CodigoActual, 34005);

    choose(QStringLiteral("Tolvena Pepe"));
    // The same name in another case still resolves to 34005, but no rebuild runs.
    EXPECT_EQ(calls, QStringList({"note", "markers", "search", "links 34005", "chart Tolvena Pepe", "tab"}))
        << "the look-up ignores case, the rebuild does not";

    choose(QStringLiteral("telefónica"));
    EXPECT_EQ(calls, QStringList({"note", "markers", "search", "links 1", "chart telefónica", "tab"}));
    EXPECT_EQ(d.CodigoActual, 1);
}

// In every case PaginaBolsa is the exchange setting, plus "/mercado/?s=", plus the ticker, which
// is empty when nothing is found. The quote link always shows. The information link shows only
// when Invertia is non-empty.
TEST_F(Dispatcher, LinkLabelsFollowTheCompany)
{
    const QString exchange = Settings::text(QStringLiteral("sites/exchange"));
    const struct {
        const char *name;
        qint64 code;
        const char *site;      // PaginaEmpresa
        const char *ticker;    // after "?s="
        const char *invertia;
        bool web;
    } cases[] = {
        {"Telefónica", 1, "http://www.telefonica.com", "TEF", "52", true},
        {"Ñandú Ibérica", 2, "", "NAN", "", false},           // no site, no information code
        {"Nadie", 0, "", "", "", false},                      // not found: the quote link stays
        {"Hierro_Norte", 4, "www.hierro.es", "HNR", "h&4", true},
        {"TOLVENA Pepe", 34005, "", "", "", false},           // the portfolio has no links of its own
        {"Banco 100% Seguro", 3, "javascript:alert(1)", "B10", "", false}, // not a web address
    };
    // Telefónica's site comes from a www row stored as "telefónica", so that match ignores case.
    // The javascript address is kept in PaginaEmpresa, but showsWebLink is false for it.
    for (const auto &c : cases) {
        choose(QString::fromUtf8(c.name));
        EXPECT_EQ(d.CodigoActual, c.code) << c.name;
        EXPECT_EQ(d.PaginaEmpresa, QString::fromUtf8(c.site)) << c.name;
        EXPECT_EQ(d.PaginaBolsa, exchange + "/mercado/?s=" + c.ticker) << c.name;
        EXPECT_EQ(d.Invertia, QString::fromUtf8(c.invertia)) << c.name;
        EXPECT_EQ(d.showsWebLink(), c.web) << c.name;
        EXPECT_TRUE(d.showsQuoteLink()) << c.name;
        EXPECT_EQ(d.showsInformationLink(), *c.invertia != 0) << c.name;
    }
}

TEST_F(Dispatcher, AChangeDuringTheRebuildWaitsAndDropsTheStaleRun)
{
    duringRebuild = [this] {
        box = QStringLiteral("Telefónica");
        d.Text1_Change();
        EXPECT_TRUE(d.running());
    };
    choose(QStringLiteral("TOLVENA Pepe"));
    // The second change's steps follow the rebuild. The first run's remaining steps ("links
    // 34005", "chart TOLVENA Pepe") never appear.
    EXPECT_EQ(calls, QStringList({"note", "rebuild 1", "note", "markers", "search", "links 1", "chart Telefónica", "tab"}));
    EXPECT_EQ(d.CodigoActual, 1);
    EXPECT_FALSE(d.running());

    // The portfolio chosen again during its own rebuild: a second rebuild,
    // after the first one, never inside it.
    duringRebuild = [this] {
        // The trailing blank makes this text differ from the one already chosen.
        box = QStringLiteral("TOLVENA Pepe ");
        d.Text1_Change();
    };
    choose(QStringLiteral("TOLVENA Pepe"));
    EXPECT_EQ(calls.count("rebuild 1"), 2);
    // A depth of 1 shows that the second rebuild began only after the first had returned.
    EXPECT_EQ(deepestRebuild, 1);
    EXPECT_EQ(calls.last(), "tab");
}

TEST_F(Dispatcher, AFailingStepLeavesTheDispatcherReady)
{
    // The seventh member of Steps throws, and the others are empty. For the expected runtime_error
    // to reach the caller, the empty steps before it must not throw.
    CompanyDispatcher failing({[this] { return box; }, {}, {}, {}, {}, {}, [] { throw std::runtime_error("x"); }, {}});
    box = QStringLiteral("Telefónica");
    EXPECT_THROW(failing.Text1_Change(), std::runtime_error);
    // The dispatcher must leave its running state even when a step throws. Otherwise the next
    // change would wait forever.
    EXPECT_FALSE(failing.running());
    EXPECT_THROW(failing.Text1_Change(), std::runtime_error) << "the next change runs again";
}

TEST(OutsideLinks, HyperlinkAddressIsWhatFollowsTheFirstMark)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Telefónica#http://www.telefonica.com#", "http://www.telefonica.com"},
        {"texto#http://a.es#sub", "http://a.essub"},
        {"#http://a.es", "http://a.es"},
        {"sin marcas", ""},
        {"", ""},
        {"##", ""},
    };
    for (const auto &[stored, address] : cases)
        EXPECT_EQ(hyperlinkAddress(QString::fromUtf8(stored)), QString::fromUtf8(address)) << stored;
}

TEST(OutsideLinks, OnlyWebAddressesAndBareMailAddressesAreOpened)
{
    TestProgramFolder folder(false);
    EXPECT_EQ(companySiteUrl("www.a.es"), QUrl("http://www.a.es"));
    EXPECT_EQ(companySiteUrl(" https://a.es/x "), QUrl("https://a.es/x"));
    for (const char *bad : {"", "javascript:alert(1)", "file:///etc/passwd", "ftp://a.es", "http://", "calc.exe /c x"})
        EXPECT_FALSE(companySiteUrl(bad).isValid()) << bad;

    const QString info = Settings::text(QStringLiteral("sites/information"));
    EXPECT_TRUE(info.startsWith("https://"));
    EXPECT_EQ(informationPageUrl("52").toString(), info + "/empresas/empresa.asp?idtel=52");
    // The code is percent-encoded as a single query value. In "a&b=c #d", the '&', '=', blank and
    // '#' become %26, %3D, %20 and %23, so they can add no parameter or fragment.
    EXPECT_EQ(informationPageUrl("a&b=c #d").toString(QUrl::FullyEncoded),
              info + "/empresas/empresa.asp?idtel=a%26b%3Dc%20%23d");
    EXPECT_FALSE(informationPageUrl("").isValid());

    EXPECT_EQ(suggestionsMailUrl().scheme(), "mailto");
    EXPECT_EQ(suggestionsMailUrl().path(), Settings::text(QStringLiteral("sites/suggestions")));
    // The setting must be one bare address. A query, a comma list, or a missing or doubled '@'
    // each gives an invalid URL.
    for (const char *bad : {"", "a@b.es?body=x", "a@b.es,c@d.es", "no-arroba", "a@b@c"}) {
        Settings::setValue("sites/suggestions", QString::fromLatin1(bad));
        EXPECT_FALSE(suggestionsMailUrl().isValid()) << bad;
    }
}

} // namespace
