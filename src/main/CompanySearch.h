// The search box's look-up: a ticker first, then a part of a company's name.
// The typed text is matched as literal text (quotes, "%", "_" and "*" are
// plain characters) without regard to letter case, for every Spanish letter.
#pragma once

#include "main/SecurityLists.h"

#include <QString>

class Database;

struct CompanySearchResult {
    enum Kind { None, One, Many };
    Kind kind = None;
    // One: the name of the company to select.
    QString name;
    // Many: one entry per company, its short name and its ticker in
    // parentheses, in the company table's order.
    ListEntries results;
};

// A company whose ticker equals the text wins at once (the first one in the
// table when several share it); otherwise every company whose name contains
// the text. An empty text has no ticker and is contained in every name.
CompanySearchResult searchCompanies(Database &db, const QString &typed);
