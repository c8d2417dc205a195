#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace korva::db {

// Rows fetched from a cursor, kept compactly: one fixed-size cell per value
// and the bytes of texts and blobs in an arena. Values are converted to Qt
// types only when a field is read, so fetching costs little more than the
// database's own stepping. Cells and bytes live in blocks that never move, so
// a growing result is never copied and a text's bytes stay put. The first
// blocks are small, for the many short results; later ones are large and
// asked for in huge pages, because faulting in a large result page by page
// costs more than fetching it.
class RowBuffer {
public:
    enum class CellType : std::uint8_t { Null, Integer, Float, Text, Blob };

    struct Cell {
        CellType type = CellType::Null;
        std::uint32_t size = 0; // bytes of text or blob
        union {
            std::int64_t integer;
            double real;
            const char* data; // into the arena
        };
        Cell() : integer(0) {}
    };

    explicit RowBuffer(int columns = 0)
        : columns_(columns), firstRows_(std::max<std::size_t>(1, kFirstCells / std::size_t(std::max(columns, 1)))),
          largeRows_(std::max<std::size_t>(1, kLargeCells / std::size_t(std::max(columns, 1)))) {}

    int columns() const { return columns_; }
    std::size_t rows() const { return rows_; }
    // Forgets every row; a buffer still in its first blocks keeps them.
    void clear();

    // Appending a row: one call per column, in order.
    void appendNull() { nextCell(); }
    void appendInteger(std::int64_t v) {
        Cell& c = nextCell();
        c.type = CellType::Integer;
        c.integer = v;
    }
    void appendFloat(double v) {
        Cell& c = nextCell();
        c.type = CellType::Float;
        c.real = v;
    }
    void appendText(const char* utf8, std::size_t size) { appendBytes(CellType::Text, utf8, size); }
    void appendBlob(const void* bytes, std::size_t size) { appendBytes(CellType::Blob, bytes, size); }

    // The cells of one row, side by side: a row never straddles two blocks.
    const Cell* row(std::size_t r) const { return rowStart(r); }
    const Cell& cell(std::size_t r, int column) const { return rowStart(r)[column]; }
    QString text(const Cell& c) const { return QString::fromUtf8(c.data, c.size); }
    QByteArray bytes(const Cell& c) const { return QByteArray(c.data, c.size); }
    const char* rawBytes(const Cell& c) const { return c.data; }

private:
    // Frees one block of raw storage exactly once.
    struct FreeBlock {
        void operator()(void* p) const noexcept;
    };
    template <typename T> using Block = std::unique_ptr<T[], FreeBlock>;

    static constexpr std::size_t kFirstCells = 1024;                 // 16 KiB
    static constexpr std::size_t kLargeCells = std::size_t{1} << 17; // 131,072 cells: 2 MiB
    static constexpr std::size_t kFirstBytes = std::size_t{16} * 1024;
    static constexpr std::size_t kLargeBytes = std::size_t{2} << 20; // 2 MiB

    // Raw storage of `bytes`; huge pages are asked for when `large`.
    static void* allocate(std::size_t bytes, bool large);

    // The first block holds firstRows_ rows, each later one largeRows_.
    Cell* rowStart(std::size_t r) const {
        if (r < firstRows_) return cellBlocks_[0].get() + r * std::size_t(columns_);
        r -= firstRows_;
        return cellBlocks_[1 + r / largeRows_].get() + (r % largeRows_) * std::size_t(columns_);
    }
    Cell& nextCell();
    void appendBytes(CellType type, const void* bytes, std::size_t size);

    int columns_;
    std::size_t firstRows_;
    std::size_t largeRows_;
    std::size_t rows_ = 0;      // complete rows
    int inRow_ = 0;             // cells of the row being appended
    Cell* appending_ = nullptr; // first cell of the row being appended
    std::vector<Block<Cell>> cellBlocks_;
    std::vector<Block<char>> byteBlocks_;
    std::size_t byteBlockSize_ = 0; // capacity of the last byte block
    std::size_t bytesUsed_ = 0;     // bytes used in the last byte block
};

inline RowBuffer::Cell& RowBuffer::nextCell() {
    if (inRow_ == 0) {
        const std::size_t r = rows_;
        const std::size_t needed = r < firstRows_ ? 1 : 2 + (r - firstRows_) / largeRows_;
        if (needed > cellBlocks_.size()) {
            const bool large = !cellBlocks_.empty();
            const std::size_t count = (large ? largeRows_ : firstRows_) * std::size_t(std::max(columns_, 1));
            cellBlocks_.emplace_back(static_cast<Cell*>(allocate(count * sizeof(Cell), large)));
        }
        appending_ = rowStart(r);
    }
    Cell* c = new (appending_ + inRow_) Cell();
    if (++inRow_ == columns_) {
        inRow_ = 0;
        ++rows_;
    }
    return *c;
}

inline void RowBuffer::appendBytes(CellType type, const void* bytes, std::size_t size) {
    if (byteBlocks_.empty() || byteBlockSize_ - bytesUsed_ < size) {
        const bool large = !byteBlocks_.empty();
        const std::size_t standard = large ? kLargeBytes : kFirstBytes;
        byteBlockSize_ = size > standard ? size : standard;
        byteBlocks_.emplace_back(static_cast<char*>(allocate(byteBlockSize_, large && byteBlockSize_ == kLargeBytes)));
        bytesUsed_ = 0;
    }
    char* to = byteBlocks_.back().get() + bytesUsed_;
    if (size > 0) std::memcpy(to, bytes, size);
    bytesUsed_ += size;
    Cell& c = nextCell();
    c.type = type;
    c.size = static_cast<std::uint32_t>(size);
    c.data = to;
}

inline void RowBuffer::clear() {
    rows_ = 0;
    inRow_ = 0;
    if (cellBlocks_.size() > 1) cellBlocks_.resize(1);
    if (byteBlocks_.size() > 1) {
        byteBlocks_.clear();
        byteBlockSize_ = 0;
    }
    bytesUsed_ = 0;
}

} // namespace korva::db
