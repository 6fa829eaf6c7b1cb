// A snapshot of a query's rows with a cursor, in the manner of the old data
// objects. Column names are found without regard to case. A recordset opened
// on one table knows each row's key, so AddNew/Edit/Update/Delete write that
// row at once.
#pragma once

#include "platform/Database.h"
#include "platform/RowStore.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <vector>

class Recordset {
public:
    using Predicate = std::function<bool(const Recordset &)>;

    Recordset() = default;

    // Read-only snapshot of any query.
    static Recordset query(Database &db, const QString &sql, const QVariantList &params = {});
    // The rows of one table, narrowed by a fixed WHERE fragment with bound values
    // and ordered by a fixed ORDER BY fragment; the rows can be written back.
    static Recordset table(Database &db, const QString &table, const QString &where = {},
                           const QVariantList &params = {}, const QString &orderBy = {});

    bool isOpen() const { return db_ != nullptr; }
    // The live rows, kept up to date by every change, so that a walk that
    // tests bof()/eof() at each step stays linear.
    int RecordCount() const { return live_; }
    bool bof() const;
    bool eof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(int n);
    // 0-based position among the live rows; -1 when off the ends.
    int AbsolutePosition() const;
    void setAbsolutePosition(int position);

    int fieldCount() const { return int(columns_.size()); }
    QString fieldName(int i) const { return columns_.value(i); }
    int fieldIndex(const QString &name) const; // -1 when unknown
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }

    QVariant field(const QString &name) const;
    QVariant field(int index) const;
    QVariant operator[](const QString &name) const { return field(name); }
    QString text(const QString &name) const { return field(name).toString(); }
    double number(const QString &name) const { return field(name).toDouble(); }
    qint64 integer(const QString &name) const { return field(name).toLongLong(); }

    // Writing: AddNew or Edit, then setField, then Update.
    void AddNew();
    void Edit();
    void setField(const QString &name, const QVariant &value);
    void Update();
    void CancelUpdate();
    void Delete();

    // Moves to the first (next) row that satisfies the predicate. When none
    // does, NoMatch() is true and the cursor stays where it was.
    bool FindFirst(const Predicate &pred);
    bool FindNext(const Predicate &pred);
    bool FindLast(const Predicate &pred);
    // Moves to the first row whose column holds a value other than NULL that
    // reads as `number` (as field(column).toLongLong() reads it), as FindFirst
    // with that test would. The column's numbers are mapped to their first
    // rows at the first search and the map follows every later change of the
    // rows, so a search costs the same on a snapshot of any size.
    bool FindFirstNumber(int column, qint64 number);
    bool NoMatch() const { return noMatch_; }

    // A new snapshot of the rows that satisfy the predicate (keeps the keys).
    Recordset Filter(const Predicate &pred) const;
    // Reads the rows again with the same query.
    void Requery();

private:
    enum class EditMode { None, Add, Edit };

    void load(Statement &st, bool keyed);
    int nextLive(int from, int step) const;
    // The row under the cursor, or -1 when it is off the ends or deleted.
    int current() const;
    bool scan(int from, int step, const Predicate &pred);
    void requireEditable() const;
    void forgetNumbers();

    Database *db_ = nullptr;
    QString sql_;
    QVariantList params_;
    QString table_;
    QStringList columns_;
    QHash<QString, int> index_;
    RowStore rows_;           // every row read or added, deleted ones marked
    int live_ = 0;            // rows_ that are not deleted
    int cursor_ = 0;          // physical index; rows_.size() = EOF, -1 = BOF
    bool noMatch_ = false;
    EditMode mode_ = EditMode::None;
    QHash<int, QVariant> buffer_;
    // FindFirstNumber's map: each number of numberColumn_ to the first live
    // row holding it, over the rows before numberRows_ (rows added later are
    // mapped at the next search).
    int numberColumn_ = -1;
    int numberRows_ = 0;
    QHash<qint64, int> numbers_;
};
