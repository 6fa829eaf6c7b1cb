// The days of one folder import that could not be stored: the first few
// named with their reasons, all of them counted, and the files they came
// from, which a retry imports again.
#pragma once

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>

class DatabaseError;

class DaysNotStored {
public:
    // The days the summary names one by one; a screenful.
    static constexpr int NamedDays = 10;

    void add(const QDate &day, const DatabaseError &failure, const QString &file);
    void clear();
    bool isEmpty() const { return count_ == 0; }
    // The engine's code of the first failure, 0 for the program's own.
    int firstCode() const { return firstCode_; }
    // The files of the days, each once, in the order they came.
    const QStringList &files() const { return files_; }
    // "No se han podido guardar N días:", a line "dd/mm/yyyy: <motivo>" for
    // each of the first NamedDays, then "... y N días más." for the rest.
    QString summary() const;

private:
    QStringList named_;
    int count_ = 0;
    int firstCode_ = 0;
    QStringList files_;
    QSet<QString> known_;
};
