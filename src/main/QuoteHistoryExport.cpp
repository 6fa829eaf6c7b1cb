/*
 * Turns one company's stored quote rows into a text file in the export folder. exportQuoteHistory
 * checks the requested name, resolves the folder from the settings and picks the company with
 * exportCodeFor. It then reads that company's rows through quoteLinesOf and builds the whole
 * content in memory with exportLine and exportNumber. A single replaceFile call writes it.
 */
#include "main/QuoteHistoryExport.h"

#include "core/Globals.h"
#include "platform/PrivateFile.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace QuoteHistoryExport {

namespace {

std::optional<double> real(const Statement &st, int column)
{
    // A null column stays empty in the written line instead of becoming 0.
    if (st.isNull(column))
        return std::nullopt;
    return st.real(column);
}

QByteArray item(const std::optional<double> &v) { return v ? exportNumber(*v).toLatin1() : QByteArray(); }

} // namespace

bool isExportName(const QString &text)
{
    // The ".." test runs before the character loop. No path separator passes the loop, so a name
    // that passes is a single path component.
    if (text.isEmpty() || text.size() > 200 || text.contains(QLatin1String("..")))
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                             u == u'.' || u == u'_' || u == u'-';
        if (!allowed)
            return false;
    }
    return true;
}

QString exportNumber(double v)
{
    if (!std::isfinite(v))
        return QStringLiteral("0");
    if (v == 0)
        return QStringLiteral("0"); // also for -0
    // 15 significant digits, written out in full.
    const int magnitude = int(std::floor(std::log10(std::fabs(v))));
    // Fifteen significant digits means 14 - magnitude decimals. For 12.34 the magnitude is 1, so
    // 13 decimals give 12.3400000000000, which is trimmed below to 12.34. From magnitude 14 upward
    // no decimals are kept, and very small values stop at 30.
    const int decimals = std::clamp(14 - magnitude, 0, 30);
    QString s = QString::number(v, 'f', decimals);
    // Zeros are stripped only after a point. So 1500, printed with 11 decimals, loses them and
    // then its point, while a whole number printed without a point, such as 1e20, keeps all its
    // zeros.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // A value too small for 30 decimals, such as -1e-40, prints as -0.000…, which the trimming
    // leaves as -0.
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

QByteArray exportLine(const QuoteLine &row)
{
    QByteArray line;
    line += '#' + row.fecha.toLatin1() + '#';
    for (const QByteArray &value : {item(row.anterior), item(row.ultimo), item(row.dif ? row.dif : 0.0),
                                    QByteArray("0"), item(row.maximo), item(row.minimo), item(row.volumen),
                                    item(row.efect)})
        line += ',' + value;
    line += "\r\n";
    return line;
}

std::vector<QuoteLine> quoteLinesOf(qint64 code)
{
    std::vector<QuoteLine> rows;
    Statement st = gDB().prepare(QStringLiteral(
        "SELECT Fecha, Anterior, Ultimo, Dif, Maximo, minimo, Volumen, Efect FROM bolsa WHERE Valor = ? ORDER BY Fecha"));
    st.bindInt64(1, code);
    while (st.step())
        rows.push_back({st.text(0), real(st, 1), real(st, 2), real(st, 3), real(st, 4), real(st, 5), real(st, 6),
                        real(st, 7)});
    return rows;
}

qint64 exportCodeFor(const QString &text, qint64 current)
{
    const QVariant code = gDB().scalar(
        QStringLiteral("SELECT Codigo FROM Codigo_Empresas WHERE ABREVIATURA3 = ? ORDER BY Codigo LIMIT 1"), {text});
    return code.isValid() && !code.isNull() ? code.toLongLong() : current;
}

QString exportFolder(const QString &programFolder)
{
    return QDir::cleanPath(QDir(programFolder).absoluteFilePath(Settings::text(QString::fromLatin1(FolderKey))));
}

Result exportQuoteHistory(const QString &programFolder, const QString &text, qint64 current)
{
    if (!isExportName(text))
        return Result::Refused;
    const QString folder = exportFolder(programFolder);
    if (!QFileInfo(folder).isDir())
        return Result::NoFolder;
    // A ticker with no match falls back to current. When that is 0 or negative as well, nothing is
    // written.
    const qint64 code = exportCodeFor(text, current);
    if (code <= 0)
        return Result::NoCompany;

    QByteArray content;
    for (const QuoteLine &row : quoteLinesOf(code))
        content += exportLine(row);
    // A company with no rows still reaches replaceFile, with empty content.
    if (!replaceFile(QDir(folder).filePath(text + QStringLiteral(".txt")), content))
        return Result::WriteFailed;
    return Result::Written;
}

} // namespace QuoteHistoryExport
