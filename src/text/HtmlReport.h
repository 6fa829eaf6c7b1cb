// The frame that the program's HTML reports share: the page head with the
// generator and the title link, and the header cell of a table. The pages
// are written in windows-1252, so texts taken from the data go through
// htmlText, which also turns characters that code page lacks into
// character references.
#pragma once

#include <QString>
#include <QStringList>

// The first lines of a report page, from "<HTML>" to the title line that
// links `address` under the program's name. `generator` names the program's
// web site in the generator line.
QStringList htmlReportHead(const QString &generator, const QString &address);

// One header cell of a report table, as one line.
QString Cabecera(const QString &title, const QString &width);

// The text with &, <, > and " escaped, and every character that windows-1252
// cannot hold written as a numeric character reference. Accented Spanish
// letters stay as they are.
QString htmlText(const QString &text);
