/*
 * Builds the Spanish notices an import shows about files and lines it passed over. NoticeList
 * keeps the first shown notices and counts the rest for one closing line.
 */
#include "import/ImportNotices.h"

#include "text/RegionalNumbers.h"
#include "text/ShownLengths.h"
#include "text/TextConversions.h"

#include <QFileInfo>

namespace ImportNotices {

QString countText(qint64 count) { return formatNumber(double(count), QStringLiteral("###,###,##0")); }

QString moreLinesWithErrors(qint64 count)
{
    // The singular has its own wording; otherwise the count is grouped by countText.
    return count == 1 ? QStringLiteral("... y 1 línea más con error")
                      : QStringLiteral("... y %1 líneas más con error").arg(countText(count));
}

QString shownFileName(const QString &path) { return shownOnOneLine(QFileInfo(path).fileName(), ShownLength::FileName); }

QString fileTooLarge(const QString &path, qint64 maxBytes)
{
    // The cap is shown through sizeText and the name through shownFileName.
    return shownFileName(path) + QStringLiteral(": pasa de ") + sizeText(maxBytes) + QStringLiteral(" y no se ha leído");
}

QString noQuotesToStore() { return QStringLiteral("sin cotizaciones que guardar"); }

void NoticeList::add(const QString &notice)
{
    // Once shown notices are kept, the rest are only counted: with shown 20 and 25 notices, text()
    // gives 20 lines and "... y 5 avisos más".
    if (lines_.size() < shown_)
        lines_ << notice;
    else
        ++more_;
}

QString NoticeList::text() const
{
    QStringList lines = lines_;
    if (more_ == 1)
        lines << QStringLiteral("... y 1 aviso más");
    else if (more_ > 1)
        lines << QStringLiteral("... y %1 avisos más").arg(countText(more_));
    // Notices are joined with CR LF line ends, as DaysNotStored::summary does.
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace ImportNotices
