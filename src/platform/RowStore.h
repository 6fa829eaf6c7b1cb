// The rows of a recordset, kept compact: each value takes 16 bytes (a
// number, or where its text lies), texts sit as UTF-8 in a byte buffer, and
// rows are stored in blocks of whole rows with their keys and deleted marks.
// Blocks a store lets go of are kept, up to a bound, for the next store to
// fill: a recordset read again reuses memory the process already holds
// rather than having fresh pages mapped for every row.
#pragma once

#include <QVariant>
#include <string>
#include <vector>

class Statement;

class RowStore {
public:
    RowStore() = default;
    RowStore(const RowStore &) = default;
    RowStore(RowStore &&other) noexcept;
    RowStore &operator=(const RowStore &other);
    RowStore &operator=(RowStore &&other) noexcept;
    ~RowStore();

    // Empties the store; each row will hold `width` values.
    void reset(int width);
    int width() const { return width_; }
    int size() const { return rows_; }

    // Appends a row made of the statement's current columns first ...
    // first + width - 1 (NULL for a column the statement lacks); with no
    // statement, a row of NULLs.
    void append(const Statement *st, int first, qint64 key);
    // Replaces the values of a row in the same way.
    void assign(int row, const Statement *st, int first);
    // Appends a copy of a row of another store of the same width.
    void appendCopy(const RowStore &from, int row);

    qint64 key(int row) const { return blockOf(row).keys[slot(row)]; }
    bool isDeleted(int row) const { return blockOf(row).deleted[slot(row)] != 0; }
    void markDeleted(int row) { blockOf(row).deleted[slot(row)] = 1; }

    // A value as the statement gave it: qint64, double, QString, or an
    // invalid QVariant for NULL.
    QVariant value(int row, int column) const;

private:
    struct Cell {
        enum Type : quint8 { Null, Integer, Real, Text };
        Type type = Null;
        quint32 length = 0; // of a text, in bytes
        union {
            qint64 integer = 0;
            double real;
            qint64 offset; // of a text in its block's bytes
        };
    };
    struct Block {
        std::vector<Cell> cells;
        std::string text;
        std::vector<qint64> keys;
        std::vector<quint8> deleted;
    };

    Block &blockForNextRow();
    Block &blockOf(int row) { return blocks_[size_t(row / rowsPerBlock_)]; }
    const Block &blockOf(int row) const { return blocks_[size_t(row / rowsPerBlock_)]; }
    size_t slot(int row) const { return size_t(row % rowsPerBlock_); }
    size_t firstCell(int row) const { return slot(row) * size_t(width_); }
    void release();
    static void read(Cell *cells, int width, const Statement *st, int first, std::string &text);

    int width_ = 0;
    int rows_ = 0;
    int rowsPerBlock_ = 1;
    std::vector<Block> blocks_;
};
