// The company marker line of a bank listing: "codigoTP" and the company's
// short name with its blanks written as underscores. The import appends it
// to a listing once the user has named the company, so that the next import
// of the same file finds the company by itself.
#pragma once

#include <QByteArray>
#include <QString>

inline const QString kMarkerWord = QStringLiteral("codigoTP");

// The company a marker's second word names: underscores back to blanks.
QString markerCompany(const QString &word);
// The bytes appended: an empty line, then the marker, each ended by CRLF,
// in windows-1252.
QByteArray markerLineBytes(const QString &company);
// Appends the marker lines to the end of the file, leaving every byte
// before them as it was. False when the file cannot be written, is missing
// or is a link (see appendToFile).
bool appendMarkerLine(const QString &path, const QString &company);
