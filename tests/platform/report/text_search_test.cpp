/*
 * Tests findText, which searches a page's text items and returns one rectangle per occurrence, in
 * page units. Each expected rectangle is built from the same FontCache metrics the search is
 * handed. The left edge is the box's left plus the advance of the text before the match, and the
 * width is the advance of the matched text. Alignment then moves the line inside its box. One test
 * compares a hit against the dark pixels that renderPageImage paints, and another covers accent
 * and case folding measured on the printed letters.
 */
#include "platform/report/page_image.h"
#include "platform/report/text_search.h"
#include "platform/report/units.h"

#include <gtest/gtest.h>

using namespace korva::report;

namespace {

// Builds an A4 page, 210 × 297 mm converted by mmToUnits, that holds only the given text items,
// which are moved in.
Page pageWith(std::vector<TextItem> texts) {
    Page page{1, QSizeF(mmToUnits(210), mmToUnits(297)), {}};
    for (TextItem& t : texts) page.items.emplace_back(std::move(t));
    return page;
}

TEST(TextSearch, FindsEveryOccurrenceWithoutCaseWhereThePainterDrawsIt) {
    const FontSpec font{QStringLiteral("Arial"), 10};
    const QRectF box(1000, 500, 3000, 150);
    Page page = pageWith({
        TextItem{box, QStringLiteral("Picanha bovina e BOVINA"), font, Qt::AlignLeft},
        TextItem{box.translated(0, 200), QStringLiteral("fraldinha bovina"), font, Qt::AlignRight},
        TextItem{box.translated(0, 400), QStringLiteral("alcatra"), font, Qt::AlignHCenter},
    });
    // A non-text item that the search must pass over.
    page.items.emplace_back(LineItem{QLineF(0, 0, 100, 100)});
    FontCache fonts;
    const QFontMetricsF& fm = fonts.metrics(font);

    // "Bovina" matches "bovina" and "BOVINA" in the first item and "bovina" in the second, giving
    // three hits in item order and left to right within an item.
    const std::vector<QRectF> hits = findText(page, QStringLiteral("Bovina"), fonts);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[0].left(), box.left() + fm.horizontalAdvance(QStringLiteral("Picanha ")), 0.01);
    EXPECT_NEAR(hits[0].width(), fm.horizontalAdvance(QStringLiteral("bovina")), 0.01);
    // The second hit is the upper-case occurrence, so it starts after the advance of "Picanha
    // bovina e ".
    EXPECT_NEAR(hits[1].left(), box.left() + fm.horizontalAdvance(QStringLiteral("Picanha bovina e ")), 0.01);
    EXPECT_NEAR(hits[2].right(), box.right(), 0.01) << "right-aligned text ends at the box's edge";
    // The third hit belongs to the second item, which sits 200 units lower, so the hit takes that
    // box's top.
    EXPECT_EQ(hits[2].top(), box.top() + 200);

    const std::vector<QRectF> centred = findText(page, QStringLiteral("alcatra"), fonts);
    ASSERT_EQ(centred.size(), 1u);
    EXPECT_NEAR(centred[0].center().x(), box.center().x(), 0.01);

    EXPECT_TRUE(findText(page, QStringLiteral("costela"), fonts).empty());
    // An empty search string yields no hits, not a match at every position.
    EXPECT_TRUE(findText(page, QString(), fonts).empty());
}

TEST(TextSearch, HitBoxCoversTheInkOfTheWordFound) {
    const FontSpec font{QStringLiteral("Arial"), 20, true};
    Page page = pageWith({TextItem{QRectF(720, 720, 5000, 300), QStringLiteral("XXXX picanha XXXX"), font}});
    FontCache fonts;
    const std::vector<QRectF> hits = findText(page, QStringLiteral("picanha"), fonts);
    ASSERT_EQ(hits.size(), 1u);
    const double dpi = 72;
    const QImage image = renderPageImage(page, dpi);
    // Converts page units to pixels: at 72 dpi one unit is 72 / kUnitsPerInch pixels.
    const double scale = dpi / kUnitsPerInch;
    // Dark pixels inside the box, and none in the gaps just left and right of it (the spaces).
    auto darkIn = [&](QRectF units) {
        const QRect px = QRectF(units.topLeft() * scale, units.size() * scale).toAlignedRect();
        int dark = 0;
        for (int y = px.top(); y <= px.bottom(); ++y)
            for (int x = px.left(); x <= px.right(); ++x)
                if (qGray(image.pixel(x, y)) < 128) ++dark;
        return dark;
    };
    const QRectF hit = hits[0];
    EXPECT_GT(darkIn(hit.adjusted(0, 0, 0, 0)), 20);
    // A 30-unit strip that ends 10 units left of the hit, inside the space before the word; any
    // ink there would mean the hit box is shifted from where the word is painted.
    EXPECT_EQ(darkIn(QRectF(hit.left() - 40, hit.top(), 30, hit.height())), 0);
    EXPECT_EQ(darkIn(QRectF(hit.right() + 15, hit.top(), 30, hit.height())), 0);
}

} // namespace

TEST(TextSearch, FoldsAccentsAndCaseOnBothSidesAndBoxesTheLettersAsPrinted) {
    const FontSpec font{QStringLiteral("Arial"), 10};
    const QRectF box(1000, 500, 3000, 150);
    const Page page = pageWith({TextItem{box, QStringLiteral("CARCAÇA SUÍNA e suína"), font, Qt::AlignLeft}});
    FontCache fonts;
    const QFontMetricsF& fm = fonts.metrics(font);
    // Each query with its expected hit count. Accents and case are folded in the query as well as
    // in the text. "suinas" is longer than any match, and "caça s" spans the space between two
    // words.
    const struct {
        const char* word;
        std::size_t hits;
    } cases[] = {{"suina", 2}, {"SUÍNA", 2}, {"suÍna", 2}, {"carcaca", 1}, {"suinas", 0}, {"caça s", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(findText(page, QString::fromUtf8(c.word), fonts).size(), c.hits);
    }
    const std::vector<QRectF> hits = findText(page, QStringLiteral("suina"), fonts);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[0].left(), box.left() + fm.horizontalAdvance(QStringLiteral("CARCAÇA ")), 0.01);
    // The width is measured on the accented letters as printed, not on the folded query.
    EXPECT_NEAR(hits[0].width(), fm.horizontalAdvance(QStringLiteral("SUÍNA")), 0.01) << "the accented letters";
    EXPECT_NEAR(hits[1].width(), fm.horizontalAdvance(QStringLiteral("suína")), 0.01);
}
