// The main window's door to the program database: each function runs one
// named read or write on the open database, for the logged-in user where the
// data is a user's. The window's handlers call these, never the database.
#pragma once

#include "main/CompanySearch.h"
#include "main/SecurityLists.h"

#include <QString>
#include <optional>

class ChartDrawing;
struct ChartResult;

// The entries of a list mode on the current trading date, for the
// logged-in user.
ListEntries entriesOfListMode(ListMode mode);
// The companies of the global categories, and of the logged-in user's own.
std::optional<ListEntries> globalCategoryEntries();
std::optional<ListEntries> personalCategoryEntries();

// The search box's look-up of the typed text.
CompanySearchResult searchCompany(const QString &typed);

// Adds the company of that name to the logged-in user's watch list, and
// takes it off.
void watchCompany(const QString &name);
void unwatchCompany(const QString &name);
// Whether the company of that name is on the logged-in user's watch list;
// false while no database is open.
bool isWatched(const QString &name);

// The note of a company, and its new text.
QString companyNote(qint64 code);
void storeCompanyNote(qint64 code, const QString &text);

// Draws the chart of the company or portfolio of that name from its quote
// rows; while no database is open, the empty chart under the name.
ChartResult drawChartOf(ChartDrawing &drawing, const QString &name);
