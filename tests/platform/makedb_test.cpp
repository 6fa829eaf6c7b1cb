// makedb run from a shell as its user runs it: its usage on request, the
// refusal of what it does not know, and a folder whose name starts with '-'.
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What it printed, as text.
struct Outcome {
    int status = -1;
    QString out, err;
};

// makedb with `arguments`, started in `folder`, with nothing on its input.
Outcome makedb(const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(TOLVENA_MAKEDB), arguments);
    Outcome run;
    if (!process.waitForStarted())
        return run;
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

TEST(Makedb, PrintsItsUsageOnRequestAndRefusesWhatItDoesNotKnowWithIt)
{
    const QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const Outcome help = makedb({QStringLiteral("--help")}, work.path());
    ASSERT_EQ(help.status, 0) << help.err.toStdString();
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
    // What it builds, from what, and each argument.
    for (const char *part : {"usage: makedb FOLDER", "base1.mdb", "tolvena.ini", "--access-code", "-h, --help"})
        EXPECT_TRUE(help.out.contains(QLatin1String(part))) << part << " in\n" << help.out.toStdString();
    EXPECT_TRUE(help.out.endsWith(u'\n'));

    const struct {
        QStringList arguments;
        int status;
        const char *says;  // the line before the usage on standard error
    } cases[] = {
        {{QStringLiteral("-h")}, 0, nullptr},
        {{QStringLiteral("--frobnicate")}, 2, "makedb: unknown option --frobnicate\n"},
        {{QStringLiteral("-x"), QStringLiteral("folder")}, 2, "makedb: unknown option -x\n"},
        {{QStringLiteral("-")}, 2, "makedb: unknown option -\n"},
        {{}, 2, "makedb: no folder given\n"},
        {{QStringLiteral("one"), QStringLiteral("two")}, 2, "makedb: one folder only\n"},
        {{QStringLiteral("--access-code"), QStringLiteral("one")}, 2, "makedb: --access-code takes no folder\n"},
    };
    for (const auto &c : cases) {
        const QString how = c.arguments.join(u' ');
        const Outcome run = makedb(c.arguments, work.path());
        EXPECT_EQ(run.status, c.status) << how.toStdString();
        if (c.status == 0) {
            EXPECT_EQ(run.out, help.out) << how.toStdString();
            EXPECT_TRUE(run.err.isEmpty()) << how.toStdString();
        } else {
            EXPECT_TRUE(run.out.isEmpty()) << how.toStdString();
            EXPECT_EQ(run.err, QLatin1String(c.says) + help.out) << how.toStdString();
        }
    }
    // No argument was taken for a folder to build in.
    EXPECT_TRUE(QDir(work.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST(Makedb, BuildsInAFolderNamedAfterTheOptionsEnd)
{
    const QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // A folder that is not there is named as such, on a line of its own.
    const Outcome missing = makedb({QStringLiteral("--"), QStringLiteral("-datos")}, work.path());
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, QStringLiteral("makedb: %1 is not a folder\n").arg(QDir(work.path()).filePath(QStringLiteral("-datos"))));
    EXPECT_TRUE(QDir(work.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));

    ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("-datos")));
    const Outcome run = makedb({QStringLiteral("--"), QStringLiteral("-datos")}, work.path());
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QString built = QDir(work.path()).filePath(QStringLiteral("-datos/base1.mdb"));
    EXPECT_TRUE(QFileInfo(built).isFile());
    EXPECT_EQ(run.out, built + u'\n');
}

} // namespace
