// The shared company recordset read once into maps by ticker, short name and
// short name without blanks around it, letter case folded, for the imports
// that look up many texts at a time: one pass over the recordset, then each
// look-up a hash probe. The first company of a key counts, as in a search of
// the recordset from its start.
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

class CompanyIndex {
public:
    // Reads the shared company recordset, which must be open.
    CompanyIndex();

    // The code of the first company whose ticker, short name, or short name
    // trimmed of blanks equals the text without regard to letter case; 0 when
    // none does. Unlike FindCompanyCode, no rule of the portfolio series
    // applies and no global is set.
    qint64 byTicker(const QString &text) const { return tickers_.value(foldCase(text)); }
    qint64 byShortName(const QString &text) const { return shortNames_.value(foldCase(text)); }
    qint64 byTrimmedShortName(const QString &bare) const { return trimmedShortNames_.value(foldCase(bare)); }

    // A company added to the recordset after the index was read.
    void add(qint64 code, const QVariant &ticker, const QVariant &shortName);

private:
    static QString foldCase(const QString &text);

    QHash<QString, qint64> tickers_, shortNames_, trimmedShortNames_;
};
