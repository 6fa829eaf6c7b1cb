/*
 * Holds a query's rows in a RowStore read once by load(), and moves a cursor over them by physical
 * index, skipping rows marked deleted. table() selects rowid first under a hidden name so each row
 * carries its key, which Update and Delete use to write back through db_. Writing goes AddNew or
 * Edit, then setField into a buffer of field index to value, then Update, which writes the buffer,
 * reads the row back and stores it.
 */
#include "platform/Recordset.h"

namespace {
// The alias for the rowid that table() selects first; keyed loads skip it, so it never appears
// among the fields.
const QString kKeyColumn = QStringLiteral("__tp_rowid");

// Doubles each double quote inside and wraps the whole in quotes, so a"b becomes "a""b" in the
// SQL.
QString quoted(const QString &identifier)
{
    QString s = identifier;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}
} // namespace

Recordset Recordset::query(Database &db, const QString &sql, const QVariantList &params)
{
    Recordset rs;
    rs.db_ = &db;
    rs.sql_ = sql;
    rs.params_ = params;
    Statement st(db, sql);
    st.bindAll(params);
    rs.load(st, false);
    return rs;
}

Recordset Recordset::table(Database &db, const QString &table, const QString &where,
                           const QVariantList &params, const QString &orderBy)
{
    Recordset rs;
    rs.db_ = &db;
    rs.table_ = table;
    // The WHERE and ORDER BY fragments go in as given; only their ? marks take values from params.
    rs.sql_ = QStringLiteral("SELECT rowid AS %1, * FROM %2").arg(kKeyColumn, quoted(table));
    if (!where.isEmpty())
        rs.sql_ += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty())
        rs.sql_ += QStringLiteral(" ORDER BY ") + orderBy;
    rs.params_ = params;
    Statement st(db, rs.sql_);
    st.bindAll(params);
    rs.load(st, true);
    return rs;
}

void Recordset::load(Statement &st, bool keyed)
{
    columns_.clear();
    index_.clear();
    // When keyed, statement column 0 is the rowid, so field i is statement column i + 1; otherwise
    // field i is column i.
    const int first = keyed ? 1 : 0;
    const int n = st.columnCount();
    for (int i = first; i < n; ++i) {
        const QString name = st.columnName(i);
        columns_ << name;
        const QString folded = name.toCaseFolded();
        if (!index_.contains(folded))
            index_.insert(folded, i - first);
    }
    rows_.reset(n - first);
    while (st.step())
        rows_.append(&st, first, keyed ? st.int64(0) : 0);
    live_ = rows_.size();
    cursor_ = nextLive(0, 1);
    mode_ = EditMode::None;
    buffer_.clear();
    // A number map from before this load described rows that are now gone.
    forgetNumbers();
}

void Recordset::Requery()
{
    if (!db_)
        return;
    Statement st(*db_, sql_);
    st.bindAll(params_);
    // Keyed exactly when table_ is set; a snapshot from Filter keeps its parent's query, so this
    // reads back every row of it, not only those that matched.
    load(st, !table_.isEmpty());
}

// Returns the first live index from `from` in direction `step`, -1 off the front or rows_.size()
// off the back. With four rows and rows 1 and 2 deleted, nextLive(1, 1) is 3 and nextLive(2, -1)
// is 0.
int Recordset::nextLive(int from, int step) const
{
    int i = from;
    while (i >= 0 && i < rows_.size() && rows_.isDeleted(i))
        i += step;
    if (i < 0)
        return -1;
    if (i >= rows_.size())
        return rows_.size();
    return i;
}

bool Recordset::bof() const { return cursor_ < 0 || live_ == 0; }
bool Recordset::eof() const { return cursor_ >= rows_.size() || live_ == 0; }

void Recordset::MoveFirst() { cursor_ = nextLive(0, 1); }

void Recordset::MoveLast()
{
    cursor_ = nextLive(rows_.size() - 1, -1);
    // When every row is deleted, nextLive gives -1; EOF is used instead, matching where MoveFirst
    // leaves such a set.
    if (cursor_ < 0)
        cursor_ = rows_.size();
}

void Recordset::MoveNext()
{
    if (cursor_ < rows_.size())
        cursor_ = nextLive(cursor_ + 1, 1);
}

void Recordset::MovePrevious()
{
    if (cursor_ >= 0)
        cursor_ = nextLive(cursor_ - 1, -1);
}

// Steps one live row at a time and stops at an end, so Move(10) over three rows ends at EOF.
void Recordset::Move(int n)
{
    for (; n > 0 && !eof(); --n)
        MoveNext();
    for (; n < 0 && !bof(); ++n)
        MovePrevious();
}

int Recordset::AbsolutePosition() const
{
    if (cursor_ < 0 || cursor_ >= rows_.size())
        return -1;
    int pos = 0;
    // Counts live rows before the cursor: with row 1 deleted, a cursor on row 3 is at position 2.
    for (int i = 0; i < cursor_; ++i)
        pos += rows_.isDeleted(i) ? 0 : 1;
    return pos;
}

void Recordset::setAbsolutePosition(int position)
{
    MoveFirst();
    Move(position);
}

int Recordset::fieldIndex(const QString &name) const
{
    return index_.value(name.toCaseFolded(), -1);
}

int Recordset::current() const
{
    if (cursor_ < 0 || cursor_ >= rows_.size() || rows_.isDeleted(cursor_))
        return -1;
    return cursor_;
}

// While writing, the buffer is read first; a new row gives NULL for a field not yet set; only then
// the stored row is read. Off the ends or on a deleted row, this throws.
QVariant Recordset::field(int index) const
{
    if (index < 0 || index >= columns_.size())
        throw DatabaseError(0, QStringLiteral("Elemento no encontrado en esta colección."));
    if (mode_ != EditMode::None && buffer_.contains(index))
        return buffer_.value(index);
    if (mode_ == EditMode::Add)
        return QVariant();
    const int row = current();
    if (row < 0)
        throw DatabaseError(0, QStringLiteral("No hay ningún registro activo."));
    return rows_.value(row, index);
}

QVariant Recordset::field(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DatabaseError(0, QStringLiteral("Elemento no encontrado en esta colección: %1").arg(name));
    return field(i);
}

void Recordset::requireEditable() const
{
    if (table_.isEmpty() || !db_)
        throw DatabaseError(0, QStringLiteral("No se puede actualizar. La base de datos u objeto es de sólo lectura."));
}

void Recordset::AddNew()
{
    requireEditable();
    mode_ = EditMode::Add;
    buffer_.clear();
}

void Recordset::Edit()
{
    requireEditable();
    if (current() < 0)
        throw DatabaseError(0, QStringLiteral("No hay ningún registro activo."));
    mode_ = EditMode::Edit;
    buffer_.clear();
}

void Recordset::setField(const QString &name, const QVariant &value)
{
    if (mode_ == EditMode::None)
        throw DatabaseError(0, QStringLiteral("Actualizar o CancelarActualización sin AgregarNuevo o Modificar."));
    const int i = fieldIndex(name);
    if (i < 0)
        throw DatabaseError(0, QStringLiteral("Elemento no encontrado en esta colección: %1").arg(name));
    // Setting a field twice keeps the last value; nothing reaches the database before Update.
    buffer_.insert(i, value);
}

void Recordset::Update()
{
    if (mode_ == EditMode::None)
        throw DatabaseError(0, QStringLiteral("Actualizar o CancelarActualización sin AgregarNuevo o Modificar."));
    QStringList names;
    QVariantList values;
    for (auto it = buffer_.cbegin(); it != buffer_.cend(); ++it) {
        names << quoted(columns_[it.key()]);
        values << it.value();
    }
    qint64 key = 0;
    if (mode_ == EditMode::Add) {
        QString sql;
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(table_));
        } else {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoted(table_), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        }
        db_->exec(sql, values);
        key = db_->lastInsertId();
    } else {
        key = rows_.key(cursor_);
        // With no field set, nothing is written, but the row is still read back below.
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString &n : names)
                sets << n + QStringLiteral("=?");
            // The key goes last, for the ? of WHERE rowid after the SET marks.
            values << key;
            db_->exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(quoted(table_), sets.join(QLatin1Char(','))),
                      values);
        }
    }
    // Read the row back so defaults and conversions show as stored.
    Statement st(*db_, QStringLiteral("SELECT * FROM %1 WHERE rowid=?").arg(quoted(table_)));
    st.bindInt64(1, key);
    // If the row cannot be read back, the null statement makes the store hold a row of NULLs for
    // it.
    const Statement *stored = st.step() ? &st : nullptr;
    if (mode_ == EditMode::Add) {
        // SELECT * has no key column, hence first is 0. The new row goes at the end, and
        // FindFirstNumber maps it at its next search.
        rows_.append(stored, 0, key);
        ++live_;
        // As with the old engine, the cursor stays on the row it was on.
    } else {
        rows_.assign(cursor_, stored, 0);
        // A number changed may have been the first of its kind, or become it.
        forgetNumbers();
    }
    mode_ = EditMode::None;
    buffer_.clear();
}

void Recordset::CancelUpdate()
{
    mode_ = EditMode::None;
    buffer_.clear();
}

void Recordset::Delete()
{
    requireEditable();
    if (current() < 0)
        throw DatabaseError(0, QStringLiteral("No hay ningún registro activo."));
    // The row stays in the store, marked, so other rows keep their indexes; the cursor stays on
    // it, and field() throws until it moves.
    db_->exec(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(quoted(table_)), {rows_.key(cursor_)});
    rows_.markDeleted(cursor_);
    --live_;
    // The map may name this row as the first holder of its number.
    forgetNumbers();
}

// Puts the cursor on each live row so the predicate reads fields through the usual accessors; a
// miss restores the cursor.
bool Recordset::scan(int from, int step, const Predicate &pred)
{
    const int saved = cursor_;
    for (int i = from; i >= 0 && i < rows_.size(); i += step) {
        if (rows_.isDeleted(i))
            continue;
        cursor_ = i;
        if (pred(*this)) {
            noMatch_ = false;
            return true;
        }
    }
    cursor_ = saved;
    noMatch_ = true;
    return false;
}

bool Recordset::FindFirst(const Predicate &pred) { return scan(0, 1, pred); }
bool Recordset::FindNext(const Predicate &pred) { return scan(cursor_ + 1, 1, pred); }
bool Recordset::FindLast(const Predicate &pred) { return scan(rows_.size() - 1, -1, pred); }

bool Recordset::FindFirstNumber(int column, qint64 number)
{
    // While a row is being written every row reads its fields from the edit
    // buffer, and a column that is not there fails as a read of it does:
    // both stay with the walk.
    if (mode_ != EditMode::None || column < 0 || column >= columns_.size())
        return FindFirst([column, number](const Recordset &r) {
            const QVariant v = r.field(column);
            return !v.isNull() && v.toLongLong() == number;
        });
    if (column != numberColumn_) {
        forgetNumbers();
        numberColumn_ = column;
    }
    // Extends the map only over rows no earlier search has seen; the first row wins, so with 5, 7,
    // 5 in rows 0 to 2, 5 maps to row 0.
    for (; numberRows_ < rows_.size(); ++numberRows_) {
        if (rows_.isDeleted(numberRows_))
            continue;
        const QVariant v = rows_.value(numberRows_, column);
        if (v.isNull())
            continue;
        // Read as field(column).toLongLong() reads it, so the map agrees with the walk above.
        const qint64 key = v.toLongLong();
        if (!numbers_.contains(key))
            numbers_.insert(key, numberRows_);
    }
    const auto found = numbers_.constFind(number);
    noMatch_ = found == numbers_.constEnd();
    if (!noMatch_)
        cursor_ = found.value();
    return !noMatch_;
}

void Recordset::forgetNumbers()
{
    numberColumn_ = -1;
    numberRows_ = 0;
    numbers_.clear();
}

Recordset Recordset::Filter(const Predicate &pred) const
{
    Recordset out;
    out.db_ = db_;
    out.sql_ = sql_;
    out.params_ = params_;
    out.table_ = table_;
    out.columns_ = columns_;
    out.index_ = index_;
    out.rows_.reset(rows_.width());
    // The predicate reads the row under the cursor, so the cursor moves even in this const method
    // and is put back after.
    Recordset &self = const_cast<Recordset &>(*this);
    const int saved = cursor_;
    for (int i = 0; i < rows_.size(); ++i) {
        if (rows_.isDeleted(i))
            continue;
        self.cursor_ = i;
        if (pred(*this))
            out.rows_.appendCopy(rows_, i);
    }
    self.cursor_ = saved;
    out.live_ = out.rows_.size(); // only live rows were copied
    out.cursor_ = out.nextLive(0, 1);
    return out;
}
