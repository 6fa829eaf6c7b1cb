// The free-text note of a company, shared by every user: one row per company
// in the table comentarios.
#pragma once

#include <QString>

class Database;

// The company's note; "" when it has none.
QString loadCompanyNote(Database &db, qint64 code);
// Stores the note under the company: replaces the text of its row, or adds
// the row. An empty text writes nothing, so emptying the box never removes
// a note; code 0 (no company) writes nothing either. True when written.
bool saveCompanyNote(Database &db, qint64 code, const QString &text);
