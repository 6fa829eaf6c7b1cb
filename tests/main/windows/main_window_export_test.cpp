// The quote history hook of the main window: texts handed to the box Tiker
// through the local socket export a company's quotes and always bring the
// box back to "TIKER"; the batch Command1 makes each listed company current
// and waits for one hand-over after each.
#include "main/windows/RecordingMainWindow.h"

#include "core/CompanyLookup.h"
#include "main/QuoteHistoryExport.h"
#include "platform/Settings.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPushButton>
#include <QTimer>

namespace {

namespace Export = QuoteHistoryExport;

// Another program of the user: connects, sends one text and collects the
// answer while the window serves events.
class OutsideProgram : public QObject {
public:
    QStringList answers;

    // Sends without waiting: the answer arrives while the window runs events.
    void send(const QString &path, const QByteArray &request)
    {
        auto *socket = new QLocalSocket(this);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { pending_[socket] += socket->readAll(); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            answers << QString::fromUtf8(pending_.take(socket) + socket->readAll());
            socket->deleteLater();
        });
        socket->connectToServer(path);
        socket->write(request);
        socket->flush();
    }
    // Sends and returns the answer.
    QString ask(const QString &path, const QByteArray &request)
    {
        const qsizetype before = answers.size();
        send(path, request);
        waitForAnswers(before + 1);
        return answers.size() > before ? answers.last() : QString();
    }
    // Runs events until `count` answers have arrived in all.
    void waitForAnswers(qsizetype count)
    {
        QEventLoop loop;
        QTimer safety; // a hook that never answers fails the test instead of hanging it
        safety.setSingleShot(true);
        connect(&safety, &QTimer::timeout, &loop, [&] { ADD_FAILURE() << "no answer"; });
        safety.start(20000);
        while (answers.size() < count && safety.isActive())
            loop.processEvents(QEventLoop::WaitForMoreEvents);
    }

private:
    QHash<QLocalSocket *, QByteArray> pending_;
};

struct ExportHook : WindowFixture {
    void SetUp() override
    {
        WindowFixture::SetUp();
        Settings::setValue(QString::fromLatin1(Export::FolderKey), QStringLiteral("cotiza"));
        Settings::setValue(QString::fromLatin1(Export::ChannelKey), QStringLiteral("hook.sock"));
        QDir(folder.path()).mkdir(QStringLiteral("cotiza"));
    }
    QString exported(const QString &name) const { return folder.file(QStringLiteral("cotiza/") + name); }
    QStringList exportedFiles() const
    {
        return QDir(folder.file(QStringLiteral("cotiza"))).entryList(QDir::Files, QDir::Name);
    }
    QByteArray historyOf(qint64 code) const
    {
        QByteArray text;
        for (const Export::QuoteLine &row : Export::quoteLinesOf(code))
            text += Export::exportLine(row);
        return text;
    }
    QString channel() const { return folder.file(QStringLiteral("hook.sock")); }
};

TEST_F(ExportHook, TheBoxAlwaysComesBackToTiker)
{
    EXPECT_TRUE(p->Tiker->isHidden());
    EXPECT_TRUE(p->Command1->isHidden());
    EXPECT_EQ(p->Tiker->text(), "Tiker");
    EXPECT_EQ(p->Command1->text(), "Command1");

    const struct {
        const char *text;
        QStringList files;
    } cases[] = {
        {"TEF", {"TEF.txt"}},
        {"XXXXX", {"TEF.txt"}},           // a reset writes nothing
        {"../TEF", {"TEF.txt"}},          // refused
        {"Tiker", {"TEF.txt", "Tiker.txt"}}, // not a ticker: the current company
        {"TIKER", {"TEF.txt", "Tiker.txt"}},
    };
    p->Text1->setText(QStringLiteral("Hierro_Norte"));
    for (const auto &c : cases) {
        p->Tiker->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(p->Tiker->text(), "TIKER") << c.text;
        EXPECT_EQ(exportedFiles(), c.files) << c.text;
    }
    EXPECT_EQ(bytesOf(exported("TEF.txt")), historyOf(1));
    EXPECT_EQ(bytesOf(exported("Tiker.txt")), historyOf(4));
    EXPECT_FALSE(QFileInfo::exists(folder.file("TEF.txt")));

    // Without the folder nothing is written, and the box is idle all the same.
    QDir(folder.file(QStringLiteral("cotiza"))).removeRecursively();
    p->Tiker->setText(QStringLiteral("SAN"));
    EXPECT_EQ(p->Tiker->text(), "TIKER");
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("cotiza"))));
    EXPECT_TRUE(fake->boxes.empty());
}

TEST_F(ExportHook, AnotherProgramHandsTextsOverThroughTheLocalSocket)
{
    ASSERT_TRUE(p->listenForExportRequests());
    OutsideProgram outside;
    p->Text1->setText(QStringLiteral("Ñandú Ibérica"));
    const struct {
        QByteArray request;
        const char *answer;
        QStringList files;
    } cases[] = {
        {"TEF\n", "TIKER\n", {"TEF.txt"}},
        {"lote\r\n", "TIKER\n", {"lote.txt"}},
        {"XXXXX\n", "TIKER\n", {}},
        {"TIKER\n", "TIKER\n", {}},
        {"../../TEF\n", "TIKER ERROR\n", {}},
        {"a/b\n", "TIKER ERROR\n", {}},
        {"\n", "TIKER ERROR\n", {}},
    };
    for (const auto &c : cases) {
        for (const QString &f : exportedFiles())
            QFile::remove(exported(f));
        EXPECT_EQ(outside.ask(channel(), c.request), QString::fromLatin1(c.answer)) << c.request.toStdString();
        EXPECT_EQ(p->Tiker->text(), "TIKER") << c.request.toStdString();
        EXPECT_EQ(exportedFiles(), c.files) << c.request.toStdString();
    }
    EXPECT_EQ(outside.ask(channel(), "lote\n"), "TIKER\n");
    EXPECT_EQ(bytesOf(exported("lote.txt")), historyOf(2)) << "the current company";

    // The same text twice in a row exports twice.
    for (int round = 0; round < 2; ++round) {
        writeBytes(exported("TEF.txt"), "older");
        EXPECT_EQ(outside.ask(channel(), "TEF\n"), "TIKER\n");
        EXPECT_EQ(bytesOf(exported("TEF.txt")), historyOf(1)) << round;
    }

    // A missing folder is told to the program that asked.
    QDir(folder.file(QStringLiteral("cotiza"))).removeRecursively();
    EXPECT_EQ(outside.ask(channel(), "TEF\n"), "TIKER ERROR\n");
    EXPECT_EQ(p->Tiker->text(), "TIKER");
}

TEST_F(ExportHook, TheBatchWaitsForOneHandOverPerListedCompany)
{
    ASSERT_TRUE(p->listenForExportRequests());
    p->todos();
    const QList<qint64> listed = entryCodes();
    ASSERT_GE(listed.size(), 3);

    // The outside program names one file per company shown, as the batch
    // makes each current.
    OutsideProgram outside;
    QObject::connect(p->Text1, &QLineEdit::textChanged, &outside, [&] {
        outside.send(channel(), "E" + QByteArray::number(p->CodigoActual()) + "\n");
    });
    p->calls.clear();
    p->Command1->click();

    QStringList expectedFiles, charts;
    for (const qint64 code : listed) {
        expectedFiles << QStringLiteral("E%1.txt").arg(code);
        charts << "chart " + CompanyName(code);
        EXPECT_EQ(bytesOf(exported(QStringLiteral("E%1.txt").arg(code))), historyOf(code)) << code;
    }
    expectedFiles.sort();
    EXPECT_EQ(exportedFiles(), expectedFiles);
    EXPECT_EQ(p->calls.filter(QStringLiteral("chart ")), charts) << "each company made current once, in list order";
    outside.waitForAnswers(listed.size());
    EXPECT_EQ(outside.answers, QStringList(listed.size(), QStringLiteral("TIKER\n")));
}

TEST_F(ExportHook, TheBatchNeitherNestsNorWaitsForever)
{
    p->todos();
    ASSERT_GE(entryCodes().size(), 2);
    p->calls.clear();
    // Nobody hands anything over: a second click under the wait starts
    // nothing, and the time-out ends the batch after its first company.
    QMetaObject::invokeMethod(
        p.get(),
        [this] {
            p->Command1->click();
            p->EsperaTiker_Timer();
        },
        Qt::QueuedConnection);
    p->Command1->click();
    EXPECT_EQ(p->calls.filter(QStringLiteral("chart ")), QStringList{"chart " + CompanyName(entryCodes().first())});
    EXPECT_TRUE(exportedFiles().isEmpty());

    // The batch is over: it runs again, and waits again.
    bool waited = false;
    QMetaObject::invokeMethod(
        p.get(),
        [&] {
            waited = p->EsperaTiker->isActive();
            p->EsperaTiker_Timer();
        },
        Qt::QueuedConnection);
    p->Command1->click();
    EXPECT_TRUE(waited);
    EXPECT_EQ(p->calls.filter(QStringLiteral("chart ")).size(), 1) << "the first company is current already";
}

} // namespace
