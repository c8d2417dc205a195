#pragma once

#include "page.h"

#include <QByteArray>

#include <vector>

namespace korva::report {

// A page's display list in a compact binary form, for a preview that keeps a
// thousand pages: about a quarter of the memory of the Page it came from.
// Positions are kept as 32-bit floats (a thousandth of a layout unit on an A4
// page); fonts once per page; images aside, implicitly shared, so a logo
// printed on every page is still stored once.
class PackedPage {
public:
    explicit PackedPage(const Page& page);
    Page unpack() const;

    int number() const { return number_; }
    QSizeF size() const { return size_; }
    // Bytes held, not counting the shared images.
    qsizetype byteSize() const;

private:
    int number_ = 0;
    QSizeF size_;
    QByteArray bytes_;
    std::vector<FontSpec> fonts_;
    std::vector<QImage> images_;
};

} // namespace korva::report
