/*
 * Turns the exception being handled, or a given number and text, into an Abort/Retry/Ignore box
 * and a one-line CSV entry in error.txt. describeCurrent maps the exception to a number and two
 * texts: one for the box and one for the log. report shows the box, handles the answer and calls
 * LogError. The one ignored location lives in Globals::state().errIgnorado and persists across
 * calls.
 */
#include "core/ErrorReporter.h"

#include "core/Globals.h"
#include "platform/Database.h"
#include "platform/Services.h"
#include "platform/TextFile.h"

#include <QDir>
#include <charconv>
#include <exception>
#include <new>
#include <stdexcept>

namespace {

// The location is printed with up to 15 significant digits, the shortest form that fits: 200204
// gives "200204" and 1.5 gives "1.5". Upper-casing turns an exponent's "e" into "E", and "-0" is
// printed as "0".
QString locationText(double location)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, location, std::chars_format::general, 15);
    QString s = QString::fromLatin1(buf, int(res.ptr - buf)).toUpper();
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// The current error's number, the description the box shows and the one
// the log keeps (the same but for the engine's errors, whose own text follows
// the Spanish one in the log).
void describeCurrent(int *number, QString *description, QString *logged)
{
    *number = 0;
    description->clear();
    logged->clear();
    // Called outside a catch handler, the result is number 0 with both texts empty.
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return;
    try {
        std::rethrow_exception(current);
    } catch (const DatabaseError &e) {
        *number = e.code();
        *description = e.userText();
        *logged = e.detailedText();
        // A DatabaseError returns here so the log keeps its detailed text. The derived std:: types
        // are caught before std::exception so they get their own numbers.
        return;
    } catch (const std::overflow_error &e) {
        *number = 6;
        *description = QString::fromUtf8(e.what());
    } catch (const std::bad_alloc &) {
        *number = 7;
        *description = QStringLiteral("Memoria insuficiente");
    } catch (const std::out_of_range &e) {
        *number = 9;
        *description = QString::fromUtf8(e.what());
    } catch (const std::exception &e) {
        *number = 5;
        *description = QString::fromUtf8(e.what());
    } catch (...) {
        *number = 5;
        *description = QStringLiteral("Error no identificado");
    }
    *logged = *description;
}

// The user's answer in the box; 0 when no box was shown.
int report(double location, int number, const QString &description, const QString &logged)
{
    int answer = 0;
    // A failure inside the reporter is never reported.
    try {
        Globals::State &g = Globals::state();
        // Locations are compared exactly as doubles. errIgnorado holds one value, so choosing
        // Ignore at a new place unsilences the previous one.
        if (g.errIgnorado && *g.errIgnorado == location)
            return answer;
        answer = services().msgBox(QLatin1Char(' ') + description, int(Msg::AbortRetryIgnore) + int(Msg::Critical),
                                   QStringLiteral("Atención"));
        // Abort ends the program before LogError runs, so that error is never logged.
        if (answer == Msg::Abort) {
            services().exitProgram(1);
            return answer;
        }
        if (answer == Msg::Ignore)
            g.errIgnorado = location;
        LogError(location, number, logged);
    } catch (...) {
    }
    return answer;
}

} // namespace

QString errorLogLine(const QDateTime &when, int number, const QString &description, double location)
{
    QString quoted = description;
    // Quotes are doubled for CSV, so say "x" becomes say ""x"".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    // The log is one line: a description of several lines is joined with blanks.
    quoted.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    // "\r\n" is replaced before the lone '\r' and '\n', so a CRLF becomes one blank rather than
    // two.
    quoted.replace(QLatin1Char('\r'), QLatin1Char(' '));
    quoted.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral("\"%1\",\"%2\",%3,\"%4\",%5")
        .arg(when.date().toString(QStringLiteral("MM-dd-yyyy")), when.time().toString(QStringLiteral("HH:mm:ss")),
             QString::number(number), quoted, locationText(location));
}

void ReportError(double location)
{
    int number = 0;
    QString description, logged;
    describeCurrent(&number, &description, &logged);
    report(location, number, description, logged);
}

ReportedError ReportErrorAbout(double location, const QString &subject)
{
    int number = 0;
    ReportedError reported;
    QString logged;
    describeCurrent(&number, &reported.description, &logged);
    const QString prefix = subject + QStringLiteral(": ");
    // A silenced place gives answer 0, so retry is false there and the caller still gets the
    // description.
    reported.retry = report(location, number, prefix + reported.description, prefix + logged) == Msg::Retry;
    return reported;
}

void ReportError(double location, int number, const QString &description)
{
    report(location, number, description, description);
}

void LogError(double location, int number, const QString &description)
{
    try {
        const QString programFolder = Globals::state().programFolder;
        // With no program folder set, nothing is written.
        if (programFolder.isEmpty())
            return;
        const QString line = errorLogLine(services().now(), number, description, location);
        writeTextLines(QDir(programFolder).filePath(QStringLiteral("error.txt")), {line});
    } catch (...) {
    }
}
