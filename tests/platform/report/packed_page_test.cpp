/*
 * Checks that a Page turned into a PackedPage and unpacked again comes back with the same number,
 * size and items, and that rendering both pages gives identical images. The first test builds a
 * page from text, line, rectangle and image items and compares the results field by field.
 * Coordinates are compared within 1e-3, so the packed form need not keep them exactly, while the
 * page size must match exactly. The second test checks that a page with no items keeps its size
 * and stays empty.
 */
#include "platform/report/packed_page.h"
#include "platform/report/page_image.h"

#include <gtest/gtest.h>

using namespace korva::report;

namespace {

TEST(PackedPage, UnpacksEveryKindOfItemAsItWasAndPaintsTheSamePixels) {
    QImage logo(8, 4, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // Page number 7, a fractional size and an empty item list; the size is later compared with
    // EXPECT_EQ, not within a tolerance.
    Page page{7, QSizeF(5953.9, 8418.9), {}};
    page.items.emplace_back(TextItem{QRectF(100.25, 200.5, 3000, 120), QStringLiteral("Picanha bovina ção"),
                                     FontSpec{QStringLiteral("Arial"), 9, true}, Qt::AlignRight, QColor(10, 20, 30)});
    // Empty text with the default alignment and colour, so the round trip must keep the font even
    // when there is nothing to draw.
    page.items.emplace_back(TextItem{QRectF(100, 400, 3000, 120), QString(), FontSpec{QStringLiteral("Verdana"), 7}});
    page.items.emplace_back(LineItem{QLineF(10, 20, 5000, 20.5), 1.5, Qt::blue});
    // One rectangle with only a fill and the next with only an outline, so each optional field is
    // checked both present and absent.
    page.items.emplace_back(RectItem{QRectF(50, 60, 70, 80), QColor(Qt::yellow), std::nullopt, 0.5});
    page.items.emplace_back(RectItem{QRectF(55, 65, 75, 85), std::nullopt, QColor(Qt::green), 2});
    page.items.emplace_back(ImageItem{QRectF(300, 300, 800, 400), logo});
    page.items.emplace_back(TextItem{QRectF(100, 600, 3000, 120), QStringLiteral("TOTAL"),
                                     FontSpec{QStringLiteral("Arial"), 9, true}, Qt::AlignHCenter});

    // packed is const, so unpack must work on a const PackedPage.
    const PackedPage packed(page);
    const Page back = packed.unpack();
    EXPECT_EQ(back.number, 7);
    EXPECT_EQ(back.size, page.size);
    ASSERT_EQ(back.items.size(), page.items.size());

    const auto& text = std::get<TextItem>(back.items[0]);
    EXPECT_EQ(text.text, QStringLiteral("Picanha bovina ção"));
    EXPECT_EQ(text.font, (FontSpec{QStringLiteral("Arial"), 9, true}));
    EXPECT_EQ(text.alignment, Qt::AlignRight);
    EXPECT_EQ(text.color, QColor(10, 20, 30));
    // The fractional parts 100.25 and 200.5 are checked within 1e-3, which allows the packed form
    // to round slightly.
    EXPECT_NEAR(text.rect.x(), 100.25, 1e-3);
    EXPECT_NEAR(text.rect.y(), 200.5, 1e-3);
    EXPECT_TRUE(std::get<TextItem>(back.items[1]).text.isEmpty());
    EXPECT_EQ(std::get<TextItem>(back.items[1]).font.family, QStringLiteral("Verdana"));
    const auto& line = std::get<LineItem>(back.items[2]);
    EXPECT_NEAR(line.line.y2(), 20.5, 1e-3);
    EXPECT_NEAR(line.widthPt, 1.5, 1e-6);
    EXPECT_EQ(line.color, QColor(Qt::blue));
    const auto& filled = std::get<RectItem>(back.items[3]);
    EXPECT_EQ(filled.fill, QColor(Qt::yellow));
    EXPECT_FALSE(filled.outline.has_value());
    const auto& framed = std::get<RectItem>(back.items[4]);
    EXPECT_FALSE(framed.fill.has_value());
    EXPECT_EQ(framed.outline, QColor(Qt::green));
    const auto& image = std::get<ImageItem>(back.items[5]);
    // Equal cacheKey values mean the unpacked QImage refers to the same image data as logo.
    EXPECT_EQ(image.image.cacheKey(), logo.cacheKey()) << "the image is shared, not copied";
    EXPECT_EQ(std::get<TextItem>(back.items[6]).alignment, Qt::AlignHCenter);

    // Both pages are rendered at 50 dpi and the QImages must be equal, which also covers fields
    // the checks above skip, such as the last text's centring.
    EXPECT_EQ(renderPageImage(back, 50), renderPageImage(page, 50));
}

TEST(PackedPage, EmptyPageStaysEmpty) {
    // A page without items and with a plain size; the round trip must not invent any items.
    const Page back = PackedPage(Page{1, QSizeF(100, 200), {}}).unpack();
    EXPECT_TRUE(back.items.empty());
    EXPECT_EQ(back.size, QSizeF(100, 200));
}

} // namespace
