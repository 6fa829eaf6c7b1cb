/*
 * Binds each window call to the program database and the logged-in user, turning company names
 * into codes with the by-name lookup.
 */
#include "main/MainStore.h"

#include "charts/ChartDrawing.h"
#include "charts/QuoteSeries.h"
#include "core/CompanyLookup.h"
#include "core/Globals.h"
#include "main/CompanyNotes.h"
#include "main/WatchList.h"

ListEntries entriesOfListMode(ListMode mode) { return listModeEntries(gDB(), mode, g().user); }

// User 0 holds the global categories.
std::optional<ListEntries> globalCategoryEntries() { return categoryEntries(gDB(), 0); }

std::optional<ListEntries> personalCategoryEntries() { return categoryEntries(gDB(), g().user); }

CompanySearchResult searchCompany(const QString &typed) { return searchCompanies(gDB(), typed); }

void watchCompany(const QString &name) { addToWatchList(gDB(), g().user, FindCompanyCode(name, ByName)); }

void unwatchCompany(const QString &name) { removeFromWatchList(gDB(), g().user, FindCompanyCode(name, ByName)); }

// The database is checked first, so no lookup runs while none is open.
bool isWatched(const QString &name) { return g().db && IsFavourite(FindCompanyCode(name, ByName)); }

QString companyNote(qint64 code) { return loadCompanyNote(gDB(), code); }

void storeCompanyNote(qint64 code, const QString &text) { saveCompanyNote(gDB(), code, text); }

ChartResult drawChartOf(ChartDrawing &drawing, const QString &name)
{
    if (!g().db) {
        // With no database the chart is drawn from an empty series under the given name.
        QuoteSeries none;
        return drawing.draw(none, name);
    }
    return drawing.draw(gDB(), FindCompanyCode(name, ByName), name);
}
