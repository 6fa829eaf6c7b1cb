/*
 * Gathers the days that failed to store during one import. All of them are counted, the first
 * NamedDays are kept with their reasons, and the files they came from are recorded once each in
 * arrival order. summary() turns these into the text shown to the user.
 */
#include "import/DaysNotStored.h"

#include "import/ImportNotices.h"
#include "platform/Database.h"
#include "text/SpanishDates.h"

void DaysNotStored::add(const QDate &day, const DatabaseError &failure, const QString &file)
{
    // The post-increment makes only the first failure record its code.
    if (count_++ == 0)
        firstCode_ = failure.code();
    if (named_.size() < NamedDays)
        named_ << shortDateText(day) + QStringLiteral(": ") + failure.userText();
    // known_ drops repeats fast while files_ keeps the first-seen order.
    if (!known_.contains(file)) {
        known_.insert(file);
        files_ << file;
    }
}

// Assigning a default object resets the count, code, lines and both file lists together.
void DaysNotStored::clear() { *this = DaysNotStored(); }

QString DaysNotStored::summary() const
{
    QStringList lines = named_;
    lines.prepend(count_ == 1 ? QStringLiteral("No se ha podido guardar un día:")
                              : QStringLiteral("No se han podido guardar %1 días:").arg(ImportNotices::countText(count_)));
    // Days past the named ones: 13 failures with 10 named give more = 3 and the line "... y 3 días
    // más.".
    const int more = count_ - int(named_.size());
    if (more == 1)
        lines << QStringLiteral("... y 1 día más.");
    else if (more > 1)
        lines << QStringLiteral("... y %1 días más.").arg(ImportNotices::countText(more));
    return lines.join(QStringLiteral("\r\n"));
}
