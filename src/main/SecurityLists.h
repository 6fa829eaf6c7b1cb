// What the securities list shows: the entries of the five list modes and of
// the categories, and the ring of modes that the list's arrows walk. The
// main window puts the entries into its list box; nothing here touches a
// widget.
#pragma once

#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

class Database;

enum class ListMode { Todos, Suben, Ibex, Tolvena, Seguimiento };

// One line of the list: the text shown and the company code behind it.
struct ListEntry {
    QString text;
    qint64 code = 0;
    bool operator==(const ListEntry &) const = default;
};
using ListEntries = std::vector<ListEntry>;

// The list title of a mode ("Todos", "Los que más suben", ...).
QString listModeTitle(ListMode mode);

// An entry's text: the company's short name, two blanks, and the second
// part in parentheses.
QString listEntryText(qint64 code, const QString &second);

// The rows of a query turned into entries, in the query's order. The code is
// the row's Valor column, the text's second part its second column; rows
// whose code is empty or 34000 and above (the portfolio series) are dropped.
// With `risersFormat` the second column is a rise shown as a whole number
// grouped by thousands, and as nothing when it rounds to zero.
ListEntries listEntries(Database &db, const QString &sql, const QVariantList &params, bool risersFormat);

// The entries of a list mode on the current trading date. `user` is the
// logged-in user: the holdings are theirs and end with the portfolio entry
// "TOLVENA" (code 34000 + user). The watch list is the one of the user named
// in the current-state row.
ListEntries listModeEntries(Database &db, ListMode mode, qint64 user);

// The companies of every category of user `u` (0 for the global ones), in
// the order of the category names and of their rows; a company that sits in
// several of them is listed once. No category name for `u` gives nothing at
// all (the list keeps what it shows); names that are blank are skipped.
std::optional<ListEntries> categoryEntries(Database &db, qint64 u);

// The mode the "<" arrow shows after the marked one: all, holdings, watch
// list, IBEX, risers, all. Nothing marked gives nothing.
std::optional<ListMode> previousListMode(std::optional<ListMode> marked);
// The mode the ">" arrow shows: all, risers, IBEX, watch list, holdings, all.
std::optional<ListMode> nextListMode(std::optional<ListMode> marked);
