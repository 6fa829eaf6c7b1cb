// Builds the database file base1.mdb that comes with the program: the schema,
// the stored queries and the reference data, encrypted with the key of the
// folder's tolvena.ini. A settings file without a key gets a new random one
// (a missing file is created for it, readable by its owner only), so that
// every install has a key of its own. Usage: makedb FOLDER (see kUsage)
//
// makedb --access-code reads an access code for the statement import from
// standard input (without echo on a terminal) and prints the tolvena.ini line
// that holds its hash; the code itself is never written anywhere.
#include "holdings/AccessCode.h"
#include "platform/DatabaseBuilder.h"
#include "platform/ProgramDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

static const char kUsage[] =
    "usage: makedb FOLDER\n"
    "       makedb --access-code < code\n"
    "       makedb -h | --help\n"
    "\n"
    "Builds FOLDER/base1.mdb, the database the program opens, from the schema and\n"
    "reference data built into makedb, encrypted with the key in FOLDER/tolvena.ini.\n"
    "When that file holds no key, a new random one is written into it (the file is\n"
    "made when missing, readable by its owner only). An existing base1.mdb is left\n"
    "as it is.\n"
    "\n"
    "  FOLDER          the program folder, the one that holds the tolvena program;\n"
    "                  it must exist\n"
    "  --access-code   read an access code for the statement import from standard\n"
    "                  input and print the tolvena.ini line that holds its hash\n"
    "  -h, --help      print this help and exit\n"
    "  --              end of the options: a FOLDER whose name starts with '-'\n"
    "                  follows it\n";

// A command line makedb cannot run: what is wrong, then the usage; status 2.
static int refuse(const QString &what)
{
    std::fprintf(stderr, "makedb: %s\n%s", qPrintable(what), kUsage);
    return 2;
}

static QString resourceText(const QString &name)
{
    QFile f(QStringLiteral(":/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw DatabaseError(0, QStringLiteral("missing resource %1").arg(name));
    return QString::fromUtf8(f.readAll());
}

// One line of standard input, read without echo when it is a terminal.
static std::string readSecretLine()
{
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        std::fprintf(stderr, "Access code: ");
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fprintf(stderr, "\n");
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

static int printAccessCodeLine()
{
    std::string code = readSecretLine();
    if (code.empty()) {
        std::fprintf(stderr, "makedb: no access code given\n");
        return 1;
    }
    const QString line = accessCodeLine(QString::fromUtf8(code.data(), qsizetype(code.size())));
    std::fill(code.begin(), code.end(), '\0');
    std::printf("%s\n", qPrintable(line));
    std::fprintf(stderr, "Put this line in the [import] group of the tolvena.ini beside the program, "
                         "in place of its accesscode line.\n");
    return 0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bool accessCode = false;
    bool optionsEnded = false;
    QStringList folders;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (optionsEnded || !argument.startsWith('-')) {
            folders << QString::fromLocal8Bit(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (argument == "--access-code") {
            accessCode = true;
        } else {
            return refuse(QStringLiteral("unknown option %1").arg(QString::fromLocal8Bit(argument)));
        }
    }
    if (accessCode) {
        if (!folders.isEmpty())
            return refuse(QStringLiteral("--access-code takes no folder"));
        return printAccessCodeLine();
    }
    if (folders.size() != 1)
        return refuse(folders.isEmpty() ? QStringLiteral("no folder given") : QStringLiteral("one folder only"));
    const QString folder = QDir(folders.first()).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        std::fprintf(stderr, "makedb: %s is not a folder\n", qPrintable(folder));
        return 1;
    }
    const QString path = QDir(folder).filePath(QStringLiteral("base1.mdb"));
    if (QFileInfo::exists(path)) {
        std::fprintf(stderr, "makedb: %s already exists; it is left as it is\n", qPrintable(path));
        return 1;
    }
    QString error;
    const QString key = ProgramDatabase::ensureKey(QDir(folder).filePath(QStringLiteral("tolvena.ini")), &error);
    if (key.isEmpty()) {
        std::fprintf(stderr, "makedb: %s\n", qPrintable(error));
        return 1;
    }
    try {
        DatabaseBuilder::build(path, key, resourceText(QStringLiteral("schema.sql")),
                               DatabaseBuilder::readReferenceTables(QStringLiteral(":/reference")));
    } catch (const DatabaseError &e) {
        std::fprintf(stderr, "makedb: %s\n", e.what());
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    return 0;
}
