// The holding editor's data: the logged-in user's rows of `tolvena`, one of
// them current, read once and written back one row at a time.
#pragma once

#include "platform/Recordset.h"

#include <QString>

class Database;

// A holding as the editor's boxes show it.
struct HoldingTexts {
    QString fechaCompra;    // short date; empty when none is stored
    QString cantidad;       // number texts with a decimal comma; empty when Null
    QString precioCompra;
    QString costeInversion;
    qint64 valor = 0;       // company code (0 with no current holding)
    QString valorName;      // the company's short name
};

class HoldingRecords {
public:
    // Opens the user's holdings and makes the holding of `selected` current;
    // the first holding when the user holds no such company.
    HoldingRecords(Database &db, qint64 user, qint64 selected);

    bool hasCurrent() const { return !rs_.bof() && !rs_.eof(); }
    // The boxes' texts of the current holding; all empty without one.
    HoldingTexts current() const;
    // ">" and "<": move when not already on the last (first) holding.
    void next();
    void previous();

    enum class SaveResult { Saved, NoHolding, BadDate };
    // Writes the boxes into the current holding: the date typed day first
    // (nothing is written when it is no date), the amounts read with the
    // regional settings (0 when not numbers), the company code unchanged.
    SaveResult save(const HoldingTexts &typed);
    // Deletes the current holding; false when there is none.
    bool remove();

private:
    Recordset rs_;
};
