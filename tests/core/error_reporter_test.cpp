/*
 * Tests ReportError, which shows a critical Abort/Retry/Ignore box titled "Atención" with the
 * description after a leading space. On Retry or Ignore it replaces error.txt in the program
 * folder with one line: quoted month-day-year date, quoted time, error number, quoted description
 * and location. Ignore silences later reports from the same location until another location is
 * ignored. Abort records an exit and writes nothing. Fake services supply the clock, the box
 * answers and the recorded exits. Globals are reset around each test, so neither the ignored
 * location nor the current error place carries over.
 */
#include "core/ErrorReporter.h"
#include "core/SlotGuard.h"
#include "core/Globals.h"
#include "platform/Database.h"
#include "support/BoxTexts.h"
#include "support/FakeServices.h"
#include "support/FileSafety.h"
#include "support/ModalInput.h"
#include "support/QStringPrinter.h"
#include "support/TestProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

struct ErrorReporterTest : ::testing::Test {
    TestProgramFolder folder{false};
    FakeServices::Scope fake;

    void SetUp() override
    {
        Globals::reset();
        Globals::state().programFolder = folder.path();
        fake->clock = QDateTime(QDate(2006, 12, 13), QTime(14, 5, 33));
    }
    void TearDown() override { Globals::reset(); }

    QByteArray log() const
    {
        QFile f(folder.file("error.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
};

} // namespace

TEST_F(ErrorReporterTest, ShowsTheBoxAndWritesTheExactLine)
{
    fake->answers = {Msg::Retry};
    ReportError(0, 3021, QStringLiteral("No hay ningún registro activo."));
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral(" No hay ningún registro activo."));
    EXPECT_EQ(fake->boxes[0].style, int(Msg::AbortRetryIgnore) + int(Msg::Critical));
    EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención"));
    // The log is written in a single-byte encoding, so the accented letter takes one byte.
    EXPECT_EQ(log(), QByteArray("\"12-13-2006\",\"14:05:33\",3021,\"No hay ning\xfan registro activo.\",0\r\n"));
    EXPECT_TRUE(fake->exits.empty());
}

TEST_F(ErrorReporterTest, LogLineDoublesQuotesAndWritesLocationsAsNumbers)
{
    const QDateTime when(QDate(2006, 1, 9), QTime(7, 3, 4));
    // Embedded quotes are doubled, and the location is written as its shortest number: 1.5 stays
    // 1.5, while -0.0 prints as 0.
    EXPECT_EQ(errorLogLine(when, 13, "Falta el \"campo\"", 200204),
              "\"01-09-2006\",\"07:03:04\",13,\"Falta el \"\"campo\"\"\",200204");
    EXPECT_EQ(errorLogLine(when, -5, "", 1.5), "\"01-09-2006\",\"07:03:04\",-5,\"\",1.5");
    EXPECT_EQ(errorLogLine(when, 0, "x", -0.0), "\"01-09-2006\",\"07:03:04\",0,\"x\",0");
    // A description of several lines stays on the log's one line.
    EXPECT_EQ(errorLogLine(when, 5, "Dos días:\r\nuno\ndos\r", 500110),
              "\"01-09-2006\",\"07:03:04\",5,\"Dos días: uno dos \",500110");
}

TEST_F(ErrorReporterTest, IgnoreSilencesOnlyThatLocation)
{
    fake->answers = {Msg::Ignore};
    ReportError(200204, 1, "primero");
    const QByteArray first = log();
    fake->clock = fake->clock.addSecs(60);

    // The same location a minute later shows no box and leaves the log byte for byte as the first
    // report wrote it.
    ReportError(200204, 2, "segundo");
    EXPECT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(log(), first);

    // Another location shows the box again; ignoring it releases the first.
    fake->answers = {Msg::Ignore};
    ReportError(0, 3, "tercero");
    EXPECT_EQ(fake->boxes.size(), 2u);
    fake->answers = {Msg::Retry};
    ReportError(200204, 4, "cuarto");
    EXPECT_EQ(fake->boxes.size(), 3u);
    // Only one location is remembered, so ignoring location 0 let the report from 200204 through;
    // the file holds just its line, stamped one minute later.
    EXPECT_EQ(log(), QByteArray("\"12-13-2006\",\"14:06:33\",4,\"cuarto\",200204\r\n"));
}

TEST_F(ErrorReporterTest, RetryKeepsReportingAndTheLogHoldsOnlyTheLastLine)
{
    fake->answers = {Msg::Retry, Msg::Retry};
    ReportError(0, 1, "uno");
    ReportError(0, 2, "dos");
    EXPECT_EQ(fake->boxes.size(), 2u);
    // Each report rewrites the file, so only the second line remains.
    EXPECT_EQ(log(), QByteArray("\"12-13-2006\",\"14:05:33\",2,\"dos\",0\r\n"));
}

TEST_F(ErrorReporterTest, AbortEndsTheProgramAndWritesNothing)
{
    fake->answers = {Msg::Abort};
    ReportError(0, 1, "uno");
    EXPECT_EQ(fake->exits.size(), 1u);
    EXPECT_EQ(log(), QByteArray("<none>"));

    fake->answers = {Msg::Retry, Msg::Abort};
    ReportError(0, 2, "dos");
    ReportError(0, 3, "tres");
    // An Abort after a Retry keeps the Retry's line, and no ignored location is left set
    // afterwards.
    EXPECT_EQ(log(), QByteArray("\"12-13-2006\",\"14:05:33\",2,\"dos\",0\r\n"));
    EXPECT_FALSE(Globals::state().errIgnorado.has_value());
}

TEST_F(ErrorReporterTest, AnUnwritableLogIsSkippedSilently)
{
    // Points the program folder at a path that does not exist; the box still appears, nothing
    // throws, and no folder is created.
    Globals::state().programFolder = folder.file("no/such/folder");
    fake->answers = {Msg::Retry};
    EXPECT_NO_THROW(ReportError(0, 1, "uno"));
    EXPECT_EQ(fake->boxes.size(), 1u);
    EXPECT_FALSE(QFile::exists(folder.file("no/such/folder/error.txt")));
}

// The log is the user's alone, and a link planted under its name is
// replaced, not written through.
TEST_F(ErrorReporterTest, TheLogIsTheOwnersOnlyAndNeverWrittenThroughALink)
{
    // A permissive umask shows that the owner-only mode is set by the reporter itself, not
    // inherited from the process.
    const PermissiveUmask umask;
    const PlantedLink link(folder.file("error.txt"));
    fake->answers = {Msg::Retry};
    ReportError(0, 1, "uno");
    EXPECT_TRUE(link.victimUntouched());
    EXPECT_TRUE(link.replacedByPrivateFile()) << std::oct << modeOf(link.name());
    EXPECT_EQ(log(), QByteArray("\"12-13-2006\",\"14:05:33\",1,\"uno\",0\r\n"));
}

TEST_F(ErrorReporterTest, ReportsTheExceptionBeingHandled)
{
    fake->answers = {Msg::Retry, Msg::Retry};
    try {
        throw DatabaseError(0, QStringLiteral("No hay ningún registro activo."));
    } catch (...) {
        // Without a number or text, ReportError takes both from the exception being handled: a
        // DatabaseError gives its own code and message.
        ReportError(0);
    }
    EXPECT_EQ(fake->boxes.back().prompt, QStringLiteral(" No hay ningún registro activo."));
    EXPECT_EQ(log(), QByteArray("\"12-13-2006\",\"14:05:33\",0,\"No hay ning\xfan registro activo.\",0\r\n"));
    try {
        throw std::overflow_error("Desbordamiento");
    } catch (const std::exception &) {
        ReportError(7);
    }
    EXPECT_EQ(fake->boxes.back().prompt, " Desbordamiento");
    // A standard overflow error is logged as number 6 with its what() text, under the location
    // passed in, 7.
    EXPECT_EQ(log(), QByteArray("\"12-13-2006\",\"14:05:33\",6,\"Desbordamiento\",7\r\n"));
}

// An engine error shows its Spanish description; the log keeps it, with the
// engine's own words in brackets, in the one description field.
TEST_F(ErrorReporterTest, AWriteToAReadOnlyDatabaseIsReportedInSpanish)
{
    TestProgramFolder base;
    // Makes the database refuse writes, so the insert below fails inside the engine.
    base.db()->execScript(QStringLiteral("PRAGMA query_only = ON;"));
    fake->answers = {Msg::Retry};
    try {
        base.db()->exec(QStringLiteral("INSERT INTO bolsa (Valor, Fecha) VALUES (1, '2006-12-13')"));
        FAIL() << "the write went through";
    } catch (...) {
        ReportError(0);
    }
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral(" La base de datos es de sólo lectura: no se puede escribir en ella."));
    EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención"));
    // The engine's error is logged as number 8; its own message appears in brackets in the log
    // only, while the box shows just the Spanish text.
    EXPECT_EQ(log(), QByteArray("\"12-13-2006\",\"14:05:33\",8,\"La base de datos es de s\xf3lo lectura: no se puede "
                                "escribir en ella. [attempt to write a readonly database]\",0\r\n"));
}

// The guard reports a failure under its place. A handler may name a narrower
// place for its own failure, as the tax export does, and each guard's place
// ends with it: what follows is reported under the place in force before.
TEST_F(ErrorReporterTest, AGuardReportsUnderItsPlaceAndGivesTheOuterOneBack)
{
    // Each guarded call returns false when its handler threw and true when it did not; the last
    // line of the log ends with the place the failure was reported under.
    const auto fail = [] { throw std::out_of_range("fuera de rango"); };
    const auto loggedPlace = [this] { return log().split(',').last().trimmed(); };
    EXPECT_FALSE(guarded(ErrorPlace::LoginEnter, [&] {
        EXPECT_FALSE(guarded(ErrorPlace::NewUserAccept, fail));
        EXPECT_EQ(loggedPlace(), "100201");
        EXPECT_FALSE(guarded(ErrorPlace::HistoryCommand, [&] {
            g().errLugar = ErrorPlace::TaxExport;
            fail();
        }));
        EXPECT_EQ(loggedPlace(), "200204");
        fail();
    }));
    // The three failures give three boxes. The outer failure is logged under LoginEnter as 100102,
    // and the current place is 0 again once the outermost guard returns.
    EXPECT_EQ(loggedPlace(), "100102");
    EXPECT_EQ(fake->boxes.size(), 3u);
    EXPECT_EQ(g().errLugar, 0.0);
    EXPECT_TRUE(guarded(ErrorPlace::LoginEnter, [] {}));
}

// The error box names what failed, a file's path as often as not: the path
// breaks at the box's edge and the user copies it as it was reported.
TEST_F(ErrorReporterTest, TheErrorBoxIsCopiedAsTheErrorWasDescribed)
{
    // Shows a real message box; the hook runs when it appears, checks that the text copied from
    // the box equals the shown text even though the long path wraps, and clicks Ignore to close
    // it.
    fake->realBoxes = true;
    const QString path = QStringLiteral("/home/usuario/proyectos/tolvena-pelmaro/build-release/") +
                         QStringLiteral("copias_de_seguridad_").repeated(30) + QStringLiteral("base1.mdb");
    const QString description = QStringLiteral("No se puede abrir el archivo ") + path;
    const QString shown = QLatin1Char(' ') + description;
    bool read = false;
    whenShown(QStringLiteral("QMessageBox"), [&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        read = true;
        expectBoxGivesItsText(box, shown, int(shown.indexOf(QStringLiteral("seguridad"))) + 4);
        userClick(box->button(QMessageBox::Ignore));
    });
    ReportError(200204, 3044, description);
    EXPECT_TRUE(read);
}
