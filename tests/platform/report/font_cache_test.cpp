#include "support/pdf_text.h"

#include "platform/report/cairo_fonts.h"
#include "platform/report/font_cache.h"
#include "platform/report/pdf_sink.h"
#include "platform/report/units.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTextOption>

#include <gtest/gtest.h>

using namespace korva::report;

namespace {

// Every ordered pair of simple characters, so a kerning pair or a ligature
// between any two of them would show.
QString everyPairOfSimpleChars() {
    QString chars;
    for (char16_t c = 32; c < 127; ++c)
        if (FontCache::isSimpleChar(c)) chars.append(QChar(c));
    QString pairs;
    for (const QChar a : chars)
        for (const QChar b : chars) pairs += QString(a) + b;
    return pairs;
}

// The glyphs and positions Qt's shaper gives the text on one unbroken line.
QGlyphRun shaped(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine().setLineWidth(1e9);
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.size() == 1 ? runs.front() : QGlyphRun();
}

TEST(FontCache, TablePathGivesTheShapersGlyphsAndWidthsForTheReportFonts) {
    const FontSpec fonts[] = {
        {QStringLiteral("Arial"), 6},
        {QStringLiteral("Arial"), 7, true},
        {QStringLiteral("Arial"), 7, false, true},
        {QStringLiteral("Arial"), 7, true, true},
        {QStringLiteral("Arial"), 16, true},
        {QStringLiteral("Verdana"), 9},
    };
    const QString text = everyPairOfSimpleChars();
    for (const FontSpec& fontSpec : fonts) {
        SCOPED_TRACE(qPrintable(fontSpec.family + QString::number(fontSpec.pointSize)));
        FontCache cache;
        const auto run = cache.glyphRun(fontSpec, text);
        ASSERT_TRUE(run.has_value()) << "plain digits, capitals and separators take the table path";
        const QGlyphRun reference = shaped(cache.font(fontSpec), text);
        ASSERT_EQ(run->glyphIndexes(), reference.glyphIndexes());
        const QList<QPointF> ours = run->positions();
        const QList<QPointF> theirs = reference.positions();
        ASSERT_EQ(ours.size(), theirs.size());
        for (qsizetype i = 0; i < ours.size(); ++i)
            ASSERT_NEAR(ours[i].x() - ours[0].x(), theirs[i].x() - theirs[0].x(), 1e-3) << "glyph " << i;
        EXPECT_NEAR(cache.width(fontSpec, text), cache.metrics(fontSpec).horizontalAdvance(text), 1e-3);
    }
}

TEST(FontCache, TextThatNeedsShapingGoesThroughTheShaper) {
    FontCache cache;
    const FontSpec fontSpec{QStringLiteral("Arial"), 8};
    for (const char* text : {"fillet", "Descrição", "Coxão duro", "a\tb", "€ 10"}) {
        const QString s = QString::fromUtf8(text);
        EXPECT_FALSE(cache.glyphRun(fontSpec, s).has_value()) << text;
        EXPECT_DOUBLE_EQ(cache.width(fontSpec, s), cache.metrics(fontSpec).horizontalAdvance(s)) << text;
    }
    EXPECT_TRUE(cache.glyphRun(fontSpec, QStringLiteral("1.234,567 27/05/2024 NF")).has_value());
}

// Lines as QTextLayout breaks them, the way memo columns have always wrapped.
QStringList laidOutLines(const QFont& font, const QString& text, double width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

TEST(FontCache, MemoLinesMatchTheLineBreakerAtEveryWidth) {
    FontCache cache;
    const FontSpec fontSpec{QStringLiteral("Arial"), 6};
    for (const char* text : {"417123", "RI-1294 ", "GTA 2024/15 LOTE 7", "1.234,567", "A B C D E F G H"}) {
        const QString s = QString::fromLatin1(text);
        const double full = cache.width(fontSpec, s);
        // Well inside, exactly at, and just around the text's own width, and narrower.
        for (double w : {full * 3, full + 2, full + 1, full, full - 0.5, full * 0.6, full * 0.3}) {
            SCOPED_TRACE(text);
            EXPECT_EQ(cache.breakLines(fontSpec, s, w), laidOutLines(cache.font(fontSpec), s, w)) << "width " << w;
        }
    }
}

// Text drawn from the table and text drawn by the shaper both reach the PDF as
// embedded font subsets that pdftotext reads back in order.
TEST(FontCache, PdfOfBothPathsHasSubsetFontsAndExtractableText) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("paths.pdf"));
    Page page{1, QSizeF(mmToUnits(210), mmToUnits(297)), {}};
    const FontSpec body{QStringLiteral("Arial"), 10};
    const FontSpec bold{QStringLiteral("Arial"), 10, true};
    const QRectF box(500, 500, 3000, 150);
    page.items.emplace_back(TextItem{box, QStringLiteral("Produto 1001"), bold});
    page.items.emplace_back(TextItem{box.translated(0, 200), QStringLiteral("Traseiro bovino com osso"), body});
    page.items.emplace_back(TextItem{box.translated(0, 400), QStringLiteral("1.234,567"), body, Qt::AlignRight});
    page.items.emplace_back(TextItem{box.translated(0, 600), QStringLiteral("Filé de costela"), body});
    // Shaped text whose glyphs are not one per character (the "fi" ligature)
    // still reads back as its characters.
    page.items.emplace_back(TextItem{box.translated(0, 800), QStringLiteral("Certificado fiscal"), body});
    {
        PdfSink sink(file, QSizeF(210, 297));
        sink.addPage(std::move(page));
        sink.finish();
    }
    const QStringList lines = korva::testing::pdfToText(file).split(u'\n', Qt::SkipEmptyParts);
    QStringList simple;
    for (const QString& l : lines)
        if (!l.trimmed().isEmpty()) simple.append(l.simplified());
    EXPECT_EQ(simple, (QStringList{QStringLiteral("Produto 1001"), QStringLiteral("Traseiro bovino com osso"),
                                   QStringLiteral("1.234,567"), QStringLiteral("Filé de costela"),
                                   QStringLiteral("Certificado fiscal")}));

    // Embedded as subsets (the name tag pdffonts looks for) with a Unicode map;
    // the file's size confirms it: two whole Liberation Sans faces would take
    // some 800 kB.
    const std::optional<QByteArray> fonts = korva::testing::spawnedOutput(QStringLiteral("pdffonts"), {file});
    ASSERT_TRUE(fonts);
    const QStringList rows = QString::fromUtf8(*fonts).split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(rows.size(), 2) << "one regular and one bold face";
    for (const QString& row : rows) {
        const QStringList cols = row.simplified().split(u' ');
        ASSERT_GE(cols.size(), 5) << qPrintable(row);
        EXPECT_EQ(cols[cols.size() - 5], QStringLiteral("yes")) << "embedded: " << qPrintable(row);
        EXPECT_EQ(cols[cols.size() - 4], QStringLiteral("yes")) << "subset: " << qPrintable(row);
        EXPECT_EQ(cols[cols.size() - 3], QStringLiteral("yes")) << "Unicode map: " << qPrintable(row);
    }
    EXPECT_LT(QFileInfo(file).size(), 100 * 1024);
}

// A page header repeats on every page: the PDF holds it once and every page
// shows it; a page whose header differs shows its own.
TEST(FontCache, PagesSharingTheirFirstItemsHoldThemOnceAndShowThemAll) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("shared.pdf"));
    const FontSpec body{QStringLiteral("Arial"), 9};
    auto pageWith = [&](int number, const QString& caption) {
        Page page{number, QSizeF(mmToUnits(210), mmToUnits(297)), {}};
        for (int i = 0; i < 10; ++i)
            page.items.emplace_back(TextItem{QRectF(400, 400 + 150 * i, 4000, 140),
                                             i == 4 ? caption : QStringLiteral("Caption %1 of the header").arg(i),
                                             body});
        page.items.emplace_back(LineItem{QLineF(400, 2000, 5000, 2000)});
        page.items.emplace_back(
            TextItem{QRectF(400, 2200, 4000, 140), QStringLiteral("Row of page %1").arg(number), body});
        return page;
    };
    {
        PdfSink sink(file, QSizeF(210, 297));
        sink.addPage(pageWith(1, QStringLiteral("Caption 4 of the header")));
        sink.addPage(pageWith(2, QStringLiteral("Caption 4 of the header")));
        sink.addPage(pageWith(3, QStringLiteral("Caption 4 of the header")));
        // The header changes and stays so: the later pages share the new one.
        for (int number = 4; number <= 6; ++number) sink.addPage(pageWith(number, QStringLiteral("Another caption")));
        sink.finish();
    }
    const QStringList pages = korva::testing::pdfPages(file);
    ASSERT_EQ(pages.size(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(korva::testing::linesWith(pages[i], QStringLiteral("of the header")).size(), i < 3 ? 10 : 9);
        EXPECT_EQ(korva::testing::linesWith(pages[i], QStringLiteral("Another caption")).size(), i < 3 ? 0 : 1);
        EXPECT_EQ(korva::testing::linesWith(pages[i], QStringLiteral("Row of page")),
                  QStringList{QStringLiteral("Row of page %1").arg(i + 1)});
    }

    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdf.readAll().count("/Subtype /Form"), 2) << "pages 2 and 3 share page 1's header, 5 and 6 page 4's";
}

// Simple text goes into the PDF as glyphs alone, read back through the text
// map the PDF writer makes from the font, which gives a glyph its lowest code:
// a character whose glyph a lower code also has would read back as that code.
TEST(FontCache, GlyphsReadBackOnlyAsTheirLowestCode) {
    std::array<unsigned, 128> glyphOf{};
    for (unsigned c = 32; c < 127; ++c) glyphOf[c] = c - 29; // one glyph each
    glyphOf[9] = glyphOf[u' '];                              // a font drawing TAB with the space glyph
    glyphOf[u'|'] = glyphOf[u'l'];                           // two printable codes, one glyph
    const std::array<bool, 128> readsBack = readingBack(glyphOf);
    EXPECT_TRUE(readsBack[u'A']);
    EXPECT_TRUE(readsBack[u'0']);
    EXPECT_TRUE(readsBack[9]);
    EXPECT_FALSE(readsBack[u' ']) << "TAB comes first";
    EXPECT_TRUE(readsBack[u'l']);
    EXPECT_FALSE(readsBack[u'|']);
    EXPECT_FALSE(readsBack[0]) << "no glyph";
    EXPECT_FALSE(readsBack[127]);
}

} // namespace
