#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace korva::db {

// Rows fetched from a cursor, kept compactly: one fixed-size cell per value
// and the bytes of texts and blobs in one arena. Values are converted to Qt
// types only when a field is read, so fetching costs little more than the
// database's own stepping.
class RowBuffer {
public:
    enum class CellType : std::uint8_t { Null, Integer, Float, Text, Blob };

    struct Cell {
        CellType type = CellType::Null;
        std::uint32_t size = 0;       // bytes of text or blob
        union {
            std::int64_t integer;
            double real;
            std::uint64_t offset;     // into the arena
        };
        Cell() : integer(0) {}
    };

    explicit RowBuffer(int columns = 0) : columns_(columns) {}

    int columns() const { return columns_; }
    std::size_t rows() const { return columns_ == 0 ? 0 : cells_.size() / static_cast<std::size_t>(columns_); }
    void clear() { cells_.clear(); arena_.clear(); }

    // Appending a row: one call per column, in order.
    void appendNull() { cells_.emplace_back(); }
    void appendInteger(std::int64_t v) { auto& c = cells_.emplace_back(); c.type = CellType::Integer; c.integer = v; }
    void appendFloat(double v) { auto& c = cells_.emplace_back(); c.type = CellType::Float; c.real = v; }
    void appendText(const char* utf8, std::size_t size) { appendBytes(CellType::Text, utf8, size); }
    void appendBlob(const void* bytes, std::size_t size) { appendBytes(CellType::Blob, bytes, size); }

    const Cell& cell(std::size_t row, int column) const {
        return cells_[row * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)];
    }
    QString text(const Cell& c) const { return QString::fromUtf8(arena_.data() + c.offset, c.size); }
    QByteArray bytes(const Cell& c) const { return QByteArray(arena_.data() + c.offset, c.size); }
    const char* rawBytes(const Cell& c) const { return arena_.data() + c.offset; }

private:
    void appendBytes(CellType type, const void* bytes, std::size_t size);

    int columns_;
    std::vector<Cell> cells_;
    std::vector<char> arena_;
};

inline void RowBuffer::appendBytes(CellType type, const void* bytes, std::size_t size) {
    auto& c = cells_.emplace_back();
    c.type = type;
    c.size = static_cast<std::uint32_t>(size);
    c.offset = arena_.size();
    const char* p = static_cast<const char*>(bytes);
    arena_.insert(arena_.end(), p, p + size);
}

} // namespace korva::db
