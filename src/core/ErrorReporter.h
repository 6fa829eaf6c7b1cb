// The one shared way to report a run-time error that a procedure has trapped:
// a box that lets the user end the program, go on, or silence later reports
// from the same place, then a one-line log error.txt in the program folder.
#pragma once

#include <QDateTime>
#include <QString>

// Reports the exception being handled; call it inside the catch handler.
// Database errors give their engine code: the box shows the Spanish
// description of that code, and the log's description field holds it
// followed by the engine's own text in brackets (the program's own database
// messages, code 0, are shown and logged as they are). Other exceptions give
// the old toolkit's numbers (6 overflow, 7 out of memory, 9 out of range, 5
// any other) with their own text.
void ReportError(double location);
// Reports the exception being handled as ReportError(location) does, with
// `subject` and ": " before its description in the box and the log (the day
// that could not be stored, say). Gives back the description alone, also
// when the place is silenced (the caller lists it beside the subject), and
// whether the user chose Retry (the caller then tries again).
struct ReportedError {
    QString description;
    bool retry = false;
};
ReportedError ReportErrorAbout(double location, const QString &subject);
// Reports an error given by number and description. Never throws:
//  - a location the user chose to ignore shows nothing and logs nothing;
//  - the box shows " " + description with Abort, Retry and Ignore, the
//    critical icon and the title "Atención";
//  - Abort ends the program and writes nothing; Ignore silences this
//    location (one location at a time, for the life of the program);
//  - after Retry or Ignore, error.txt in Globals::state().programFolder is
//    replaced with errorLogLine() for the present time. A log that cannot be
//    written is skipped without a message.
void ReportError(double location, int number, const QString &description);
// Writes error.txt as a report does, with no box: for a failure that its
// caller tells the user in a box of its own, one that cannot be ignored.
void LogError(double location, int number, const QString &description);

// The log line without its line end: "mm-dd-yyyy","hh:mm:ss",number,
// "description",location. A double quote in the description is doubled so
// that the line stays valid CSV, and its line breaks become blanks; the location is a bare number with a
// decimal point when it has decimals (1.5, 200204).
QString errorLogLine(const QDateTime &when, int number, const QString &description, double location);
