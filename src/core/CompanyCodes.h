// Adding one company to the company table by hand: the next free code and
// the company-information code taken from a pasted link.
#pragma once

#include <QString>
#include <optional>

class Database;

// The part of `text` after its first "=" (a pasted link to the company's
// page ends in its code); empty when there is no "=" or nothing follows.
QString codigoinvertia(const QString &text);

// The largest company code plus 1 (1 for an empty table). Codes from 34000
// up name the users' portfolios, so when the largest code is 33999 the
// lowest code a purge or deletion left free is taken; nothing when every
// code below 34000 is taken.
std::optional<qint64> nextCompanyCode(Database &db);

struct NewCompany {
    QString nombre;
    QString abreviatura3;
    QString abreviatura11;
    QString invertiaLink; // the link as pasted; only its code is stored
};

// Adds the company under the next free code, texts as given, Invertia the
// code of the link or Null. Returns the code, or nothing when no code is
// free. Throws DatabaseError when the row cannot be written.
std::optional<qint64> addCompany(Database &db, const NewCompany &company);
// The same on the program database (gDB), for the add-company dialog.
std::optional<qint64> addCompany(const NewCompany &company);
