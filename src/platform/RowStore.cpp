/*
 * Keeps rows in blocks of whole rows, each block holding its cells, the UTF-8 bytes of its texts,
 * and the rows' keys and deleted marks. A row lies in block row / rowsPerBlock_, at cell slot
 * times width. Rows come from a SQLite statement through read(), or as copies from another store.
 * Blocks a store lets go of in release() go to a process-wide pool, emptied but keeping their
 * capacity, and blockForNextRow() takes from the pool before making a block.
 */
#include "platform/RowStore.h"

#include "platform/Database.h"

#include <algorithm>
#include <mutex>
#include <sqlite3.h>

namespace {
// Cells in one block of rows: 64 KB of values.
constexpr int kBlockCells = 4096;
// Blocks kept for reuse: about 16 MB of values.
constexpr size_t kKeptBlocks = 256;
} // namespace

// The blocks that stores have let go of, emptied but with their memory.
template <class Block>
struct BlockPool {
    std::mutex mutex;
    std::vector<Block> blocks;

    // Never destroyed: stores that outlive it (those of the program state,
    // made before the first store was filled) give their blocks back at
    // exit, after every function-local object made later has gone.
    static BlockPool &instance()
    {
        static BlockPool *pool = new BlockPool;
        return *pool;
    }
    // Hands over the most recently given block, or returns false with `into` untouched when the
    // pool is empty, leaving the caller a fresh block.
    bool take(Block *into)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (blocks.empty())
            return false;
        *into = std::move(blocks.back());
        blocks.pop_back();
        return true;
    }
    // Keeps at most kKeptBlocks blocks; the others are destroyed by released.clear(). Each kept
    // block is emptied part by part so its vectors keep their memory.
    void give(std::vector<Block> &released)
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (Block &b : released) {
            if (blocks.size() >= kKeptBlocks)
                break;
            b.cells.clear();
            b.text.clear();
            b.keys.clear();
            b.deleted.clear();
            blocks.push_back(std::move(b));
        }
        released.clear();
    }
};

// The source keeps its width and rowsPerBlock_ with no rows, so it can still take rows.
RowStore::RowStore(RowStore &&other) noexcept
    : width_(other.width_), rows_(other.rows_), rowsPerBlock_(other.rowsPerBlock_), blocks_(std::move(other.blocks_))
{
    other.blocks_.clear();
    other.rows_ = 0;
}

// The old blocks go to the pool first; the copy then duplicates every block, texts included, so
// text offsets stay valid.
RowStore &RowStore::operator=(const RowStore &other)
{
    if (this != &other) {
        release();
        width_ = other.width_;
        rows_ = other.rows_;
        rowsPerBlock_ = other.rowsPerBlock_;
        blocks_ = other.blocks_;
    }
    return *this;
}

RowStore &RowStore::operator=(RowStore &&other) noexcept
{
    if (this != &other) {
        release();
        width_ = other.width_;
        rows_ = other.rows_;
        rowsPerBlock_ = other.rowsPerBlock_;
        blocks_ = std::move(other.blocks_);
        other.blocks_.clear();
        other.rows_ = 0;
    }
    return *this;
}

RowStore::~RowStore() { release(); }

// give can throw from the lock or from push_back; catching here keeps the destructor and the
// noexcept moves from throwing.
void RowStore::release()
{
    try {
        BlockPool<Block>::instance().give(blocks_);
    } catch (...) {
        blocks_.clear(); // without the pool the memory simply goes back
    }
    rows_ = 0;
}

void RowStore::reset(int width)
{
    release();
    // A negative width counts as 0. rowsPerBlock_ packs about kBlockCells cells: width 10 gives
    // 409 rows a block, width 5000 gives 1, width 0 gives 4096.
    width_ = std::max(0, width);
    rowsPerBlock_ = std::max(1, kBlockCells / std::max(1, width_));
}

RowStore::Block &RowStore::blockForNextRow()
{
    // A new block starts when the last one is full, and for the first row of an empty store, since
    // 0 % n is 0.
    if (rows_ % rowsPerBlock_ == 0) {
        Block block;
        BlockPool<Block>::instance().take(&block);
        // Reserved whole, so a block never moves while it fills.
        block.cells.reserve(size_t(rowsPerBlock_) * size_t(width_));
        block.keys.reserve(size_t(rowsPerBlock_));
        block.deleted.reserve(size_t(rowsPerBlock_));
        blocks_.push_back(std::move(block));
    }
    return blocks_.back();
}

// Copies `width` values starting at statement column `first`; columns past the statement's end, or
// all of them without a statement, become NULL.
void RowStore::read(Cell *cells, int width, const Statement *st, int first, std::string &text)
{
    sqlite3_stmt *h = st ? st->handle() : nullptr;
    const int available = h ? std::max(0, sqlite3_column_count(h) - first) : 0;
    for (int c = 0; c < width; ++c) {
        Cell &cell = cells[c];
        cell = Cell();
        if (c >= available)
            continue;
        const int col = first + c;
        switch (sqlite3_column_type(h, col)) {
        case SQLITE_INTEGER:
            cell.type = Cell::Integer;
            cell.integer = sqlite3_column_int64(h, col);
            break;
        case SQLITE_FLOAT:
            cell.type = Cell::Real;
            cell.real = sqlite3_column_double(h, col);
            break;
        case SQLITE_NULL:
            break;
        default: { // text, and a blob read as its bytes
            // sqlite3_column_text is called before sqlite3_column_bytes, so the length counted is
            // that of the UTF-8 text.
            const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(h, col));
            const int n = sqlite3_column_bytes(h, col);
            cell.type = Cell::Text;
            cell.offset = qint64(text.size());
            cell.length = quint32(n);
            // An empty text appends nothing but stays Text, so it reads back as an empty string
            // rather than NULL.
            if (p && n > 0)
                text.append(p, size_t(n));
            break;
        }
        }
    }
}

void RowStore::append(const Statement *st, int first, qint64 key)
{
    Block &block = blockForNextRow();
    const size_t at = block.cells.size();
    block.cells.resize(at + size_t(width_));
    read(block.cells.data() + at, width_, st, first, block.text);
    block.keys.push_back(key);
    block.deleted.push_back(0);
    ++rows_;
}

void RowStore::assign(int row, const Statement *st, int first)
{
    // The row's old texts stay unused in the block's bytes.
    Block &block = blockOf(row);
    read(block.cells.data() + firstCell(row), width_, st, first, block.text);
}

void RowStore::appendCopy(const RowStore &from, int row)
{
    // Each text is copied into this store's own block and its offset rebased, since source offsets
    // point into the source block's bytes.
    const Block &source = from.blockOf(row);
    const Cell *cells = source.cells.data() + from.firstCell(row);
    Block &block = blockForNextRow();
    for (int c = 0; c < width_; ++c) {
        Cell cell = cells[c];
        if (cell.type == Cell::Text) {
            const qint64 offset = qint64(block.text.size());
            block.text.append(source.text, size_t(cell.offset), size_t(cell.length));
            cell.offset = offset;
        }
        block.cells.push_back(cell);
    }
    block.keys.push_back(from.key(row));
    block.deleted.push_back(0);
    ++rows_;
}

QVariant RowStore::value(int row, int column) const
{
    const Block &block = blockOf(row);
    // Text is decoded from UTF-8 at every read; Null gives an invalid QVariant.
    const Cell &cell = block.cells[firstCell(row) + size_t(column)];
    switch (cell.type) {
    case Cell::Integer:
        return QVariant(cell.integer);
    case Cell::Real:
        return QVariant(cell.real);
    case Cell::Text:
        return QVariant(QString::fromUtf8(block.text.data() + cell.offset, qsizetype(cell.length)));
    default:
        return QVariant();
    }
}
