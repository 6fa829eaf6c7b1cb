// What the imports tell the user of the files and lines they pass over: a
// file past the cap of its kind, and the bad lines of one file, of which
// only the first few are signalled one by one (a box or a beep each) and
// the rest once, with their count.
#pragma once

#include <QString>
#include <QStringList>

namespace ImportNotices {

// The bad lines of one file signalled one by one; a file of thousands would
// otherwise hold the user at a box or a beep per line.
inline constexpr int LinesToldOneByOne = 5;

// A count as a notice gives it, grouped by thousands: "100.000".
QString countText(qint64 count);

// "... y 995 líneas más con error": the bad lines past the first few.
QString moreLinesWithErrors(qint64 count);

// The file's name as a notice shows it: on one line and cut.
QString shownFileName(const QString &path);

// "<name>: pasa de 4 MB y no se ha leído": a file past its cap.
QString fileTooLarge(const QString &path, qint64 maxBytes);

// Why a day was not stored when its file gave no quote row to store (every
// line bad, or naming no company): the day is told as not stored, never
// counted as stored, and its stored rows stay.
QString noQuotesToStore();

// The notices of one run, for one box at its end: the first `shown` as they
// came, the rest only counted, so a run over thousands of files keeps a
// box that shows whole.
class NoticeList {
public:
    explicit NoticeList(qsizetype shown) : shown_(shown) {}
    void add(const QString &notice);
    bool isEmpty() const { return lines_.isEmpty(); }
    // The notices one to a line, "... y N avisos más" last when some were
    // only counted.
    QString text() const;

private:
    qsizetype shown_;
    QStringList lines_;
    qint64 more_ = 0;
};

} // namespace ImportNotices
