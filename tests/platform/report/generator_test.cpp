/*
 * Builds small reports from bands and elements, runs generate over in-memory rows, and checks the
 * pages through PDF text extraction, a collecting sink, a printer or a rendered image. Most tests
 * share StockReport: a page header, a product group with a subtotal footer, a growing detail band,
 * a summary with a grand total, and a page footer. The ReportToPdf fixture fixes the print time
 * and Brazilian separators, so dates and numbers in the extracted text are predictable. Other
 * tests wrap the data source or the output device to make generation fail partway, then check what
 * is reported and what is left on disk.
 */
#include "support/pdf_text.h"

#include "platform/report/check_box.h"
#include "platform/report/data_text.h"
#include "platform/report/font_cache.h"
#include "platform/report/generator.h"
#include "platform/report/image_element.h"
#include "platform/report/label.h"
#include "platform/report/line_element.h"
#include "platform/report/memory_data_source.h"
#include "platform/report/page_image.h"
#include "platform/report/pdf_sink.h"
#include "platform/report/printer_sink.h"
#include "platform/report/shape.h"
#include "platform/report/sum_field.h"
#include "platform/report/system_value.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <map>
#include <typeinfo>

#include <gtest/gtest.h>

using namespace korva;
using namespace korva::report;
using korva::testing::linesWith;
using korva::testing::pdfPages;

namespace {

// Body and bold body fonts. LongMemo later picks out memo lines by comparing against kBody, so the
// memo column must keep this exact spec.
const FontSpec kBody{QStringLiteral("Arial"), 8};
const FontSpec kBold{QStringLiteral("Arial"), 8, true};

// A small stock report: grouped by product, weight sums per product and in
// total, suppressed repeats on the product, a memo column, page numbers.
struct StockReport {
    // Pointers into report, kept so tests can change the product group's footer or the title
    // caption after construction.
    Report report;
    Group* product = nullptr;
    Label* title = nullptr;

    StockReport() {
        // A4 paper with all four margins set to 10 mm. Later tests therefore add 10 mm to an
        // element's left position to find it on the page.
        report.page() = PageSetup{210, 297, 10, 10, 10, 10};
        Band& header = report.pageHeader();
        header.setHeightMm(12);
        title = &header.add<Label>(QStringLiteral("title"), MmRect{0, 0, 0, 6}, QStringLiteral("Stock listing"),
                                   FontSpec{QStringLiteral("Arial"), 14, true});
        header.add<LineElement>(QStringLiteral("rule"), MmRect{0, 10, 190, 0});

        // Groups on the PRODUCT field. A product change closes the group and prints its footer,
        // which is what restarts the subtotals.
        product = &report.addGroup(QStringLiteral("product"), QStringLiteral("PRODUCT"));
        product->footer().setHeightMm(5);
        product->footer().add<Label>(QStringLiteral("subtotal"), MmRect{60, 0, 30, 4}, QStringLiteral("Subtotal"),
                                     kBold);
        // Passing the product group scopes this sum to one product. GroupSumsRestart expects it to
        // start over at each product rather than keep a running total.
        product->footer().add<SumField>(QStringLiteral("sumWeight"), MmRect{120, 0, 30, 4}, QStringLiteral("weight"),
                                        kBold, Qt::AlignRight, QStringLiteral("#,##0.000"), product);

        Band& detail = report.detail();
        detail.setHeightMm(4);
        // Lets the detail band grow past its 4 mm when the multi-line memo needs more room.
        // LongMemo relies on this to push the next row down.
        detail.setGrows(true);
        auto& code =
            detail.add<DataText>(QStringLiteral("code"), MmRect{0, 0, 20, 4}, QStringLiteral("product"), kBody);
        // The product code prints only on the first row of a run of equal values. A group break
        // shows it again.
        code.setSuppressRepeats(true);
        auto& memo =
            detail.add<DataText>(QStringLiteral("notes"), MmRect{60, 0, 50, 4}, QStringLiteral("NOTES"), kBody);
        // The notes column wraps within its 50 mm width instead of printing on one line.
        memo.setMultiLine(true);
        detail.add<DataText>(QStringLiteral("weight"), MmRect{120, 0, 30, 4}, QStringLiteral("WEIGHT"), kBody,
                             Qt::AlignRight, QStringLiteral("#,##0.000"));
        detail.add<DataText>(QStringLiteral("day"), MmRect{155, 0, 30, 4}, QStringLiteral("DAY"), kBody, Qt::AlignLeft,
                             QStringLiteral("DD/MM/YYYY"));

        Band& summary = report.summary();
        summary.setHeightMm(6);
        summary.add<Label>(QStringLiteral("total"), MmRect{60, 1, 30, 4}, QStringLiteral("TOTAL"), kBold);
        summary.add<SumField>(QStringLiteral("grand"), MmRect{120, 1, 30, 4}, QStringLiteral("WEIGHT"), kBold,
                              Qt::AlignRight, QStringLiteral("#,##0.000"));

        Band& footer = report.pageFooter();
        footer.setHeightMm(6);
        footer.add<LineElement>(QStringLiteral("footerRule"), MmRect{0, 0, 190, 0});
        footer.add<Label>(QStringLiteral("pageCaption"), MmRect{150, 1, 0, 4}, QStringLiteral("Page"), kBody);
        footer.add<SystemValue>(QStringLiteral("pageNo"), MmRect{160, 1, 10, 4}, SystemValue::Kind::PageNumber, kBody);
        footer.add<SystemValue>(QStringLiteral("printed"), MmRect{0, 1, 40, 4}, SystemValue::Kind::DateTime, kBody,
                                Qt::AlignLeft, QStringLiteral("dd/mm/yyyy hh:nn"));
    }
};

// Builds a source whose columns are PRODUCT, NOTES, WEIGHT, DAY. The tuple lists weight before
// notes, but addRow receives them in column order. Every row carries the same day, 05/03/2024, so
// tests count detail rows by counting lines with that date.
MemoryDataSource rows(std::initializer_list<std::tuple<const char*, double, const char*>> items) {
    MemoryDataSource data(
        {QStringLiteral("PRODUCT"), QStringLiteral("NOTES"), QStringLiteral("WEIGHT"), QStringLiteral("DAY")});
    for (const auto& [code, weight, notes] : items)
        data.addRow({Variant::fromUString(QString::fromUtf8(code)), Variant::fromUString(QString::fromUtf8(notes)),
                     Variant::fromDouble(weight), Variant::fromDateTime(DateTime::fromDate(2024, 3, 5))});
    return data;
}

// Each generatePdf call overwrites the same out.pdf in the temporary directory and returns the
// text of each page. pageCount keeps what generate returned, so tests can compare it with the
// pages actually found.
class ReportToPdf : public ::testing::Test {
protected:
    QStringList generatePdf(Report& report, DataSource& data) {
        const QString path = dir.filePath(QStringLiteral("out.pdf"));
        PdfSink sink(path, report.page().paperMm());
        GenerationOptions options;
        // A fixed print time, so the footer's date stamp reads "01/06/2024 09:30" on every run.
        options.printTime = DateTime::fromParts(2024, 6, 1, 9, 30, 0);
        options.formats = &formats;
        pageCount = generate(report, data, sink, options);
        return pdfPages(path);
    }

    FormatSettings formats = [] {
        FormatSettings fs;
        fs.decimalSeparator = u',';
        fs.thousandSeparator = u'.';
        return fs;
    }();
    QTemporaryDir dir;
    int pageCount = 0;
};

} // namespace

// The rows give subtotals of 1000.5 + 2000.25 = 3000.75 ("3.000,750"), 3 ("3,000") and 0.125 +
// 0.125 = 0.25 ("0,250"). The grand total is 3004 ("3.004,000"). Five dates mean all five detail
// rows printed, and the print time appears once because the report fits one page.
TEST_F(ReportToPdf, GroupSumsRestartAndGrandTotalAddsAllRows) {
    StockReport r;
    auto data = rows({{"A1", 1000.5, ""}, {"A1", 2000.25, ""}, {"B2", 3, ""}, {"C3", 0.125, ""}, {"C3", 0.125, ""}});
    const QStringList pages = generatePdf(r.report, data);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(linesWith(pages[0], QStringLiteral("Subtotal")),
              (QStringList{QStringLiteral("Subtotal 3.000,750"), QStringLiteral("Subtotal 3,000"),
                           QStringLiteral("Subtotal 0,250")}));
    EXPECT_EQ(linesWith(pages[0], QStringLiteral("TOTAL")), QStringList{QStringLiteral("TOTAL 3.004,000")});
    EXPECT_EQ(linesWith(pages[0], QStringLiteral("05/03/2024")).size(), 5);
    EXPECT_EQ(linesWith(pages[0], QStringLiteral("01/06/2024 09:30")).size(), 1);
}

TEST_F(ReportToPdf, RepeatedValuesPrintOnlyAtTheirFirstRowAndAgainAfterAGroupBreak) {
    StockReport r;
    // Hides the subtotals so the only lines containing a product code are detail rows.
    r.product->footer().setVisible(false);
    auto data = rows({{"A1", 1, ""}, {"A1", 2, ""}, {"A1", 3, ""}, {"B2", 4, ""}, {"B2", 5, ""}});
    const QStringList pages = generatePdf(r.report, data);
    ASSERT_EQ(pages.size(), 1);
    // Only the first A1 row shows its code. The other A1 rows print their weight and date with no
    // code, so no other line contains "A1".
    EXPECT_EQ(linesWith(pages[0], QStringLiteral("A1")), QStringList{QStringLiteral("A1 1,000 05/03/2024")});
    EXPECT_EQ(linesWith(pages[0], QStringLiteral("B2")), QStringList{QStringLiteral("B2 4,000 05/03/2024")});
    EXPECT_EQ(linesWith(pages[0], QStringLiteral("05/03/2024")).size(), 5);
}

TEST_F(ReportToPdf, SuppressedValueReturnsWhenANewGroupStartsWithTheSameValue) {
    // Two products sharing a description: the second product's first row must
    // show it, although it equals the row before.
    StockReport r;
    r.product->footer().setVisible(false);
    // Turns suppression on for the notes too. B2's row would then hide "lean" unless the group
    // break resets the comparison.
    r.report.element<DataText>(QStringLiteral("notes")).setSuppressRepeats(true);
    auto data = rows({{"A1", 1, "lean"}, {"A1", 2, "lean"}, {"B2", 3, "lean"}});
    const QStringList pages = generatePdf(r.report, data);
    EXPECT_EQ(linesWith(pages[0], QStringLiteral("lean")),
              (QStringList{QStringLiteral("A1 lean 1,000 05/03/2024"), QStringLiteral("B2 lean 3,000 05/03/2024")}));
}

// 150 rows of one weight each, ten rows per product, which is more than fits on three pages. DAY
// is null, and formatValue renders null as empty text. Each page must carry the header title once
// and a footer line holding the print time and its own page number. The last page carries the
// grand total of 150.
TEST_F(ReportToPdf, PageHeaderAndFooterOnEveryPageWithCountingPageNumbers) {
    StockReport r;
    MemoryDataSource data(
        {QStringLiteral("PRODUCT"), QStringLiteral("NOTES"), QStringLiteral("WEIGHT"), QStringLiteral("DAY")});
    for (int i = 0; i < 150; ++i)
        data.addRow({Variant::fromUString(QStringLiteral("P%1").arg(i / 10)), Variant::fromUString(QString()),
                     Variant::fromDouble(1), Variant::null()});
    const QStringList pages = generatePdf(r.report, data);
    ASSERT_GE(pages.size(), 3);
    EXPECT_EQ(pageCount, pages.size());
    for (int i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(linesWith(pages[i], QStringLiteral("Stock listing")).size(), 1);
        EXPECT_EQ(linesWith(pages[i], QStringLiteral("Page")),
                  QStringList{QStringLiteral("01/06/2024 09:30 Page %1").arg(i + 1)});
    }
    EXPECT_EQ(linesWith(pages.back(), QStringLiteral("TOTAL")), QStringList{QStringLiteral("TOTAL 150,000")});
}

TEST_F(ReportToPdf, BeforePrintHandlersRunBeforeVisibilityIsApplied) {
    StockReport r;
    // The footer hides itself for single-row products; the report handler sets the title.
    Group* product = r.product;
    Band& footer = product->footer();
    footer.setVisible(false); // the handler must be asked even though the band starts hidden
    // Only B2 has two rows, so only its subtotal shows: 2 + 3 = 5 ("Subtotal 5,000"). A1 and C3
    // stay hidden.
    footer.setBeforePrint([&footer, product] { footer.setVisible(product->detailCount() > 1); });
    int reportRuns = 0;
    r.report.setBeforePrint([&] { r.title->setCaption(QStringLiteral("Run %1").arg(++reportRuns)); });

    auto data = rows({{"A1", 1, ""}, {"B2", 2, ""}, {"B2", 3, ""}, {"C3", 4, ""}});
    QStringList pages = generatePdf(r.report, data);
    EXPECT_EQ(linesWith(pages[0], QStringLiteral("Subtotal")), QStringList{QStringLiteral("Subtotal 5,000")});
    EXPECT_EQ(linesWith(pages[0], QStringLiteral("Run 1")).size(), 1);

    // A second run over the same report must number itself Run 2 and start fresh. The grand total
    // is 1 + 2 + 3 + 4 = 10, not 20, and the footer still appears only for B2.
    pages = generatePdf(r.report, data);
    EXPECT_EQ(linesWith(pages[0], QStringLiteral("Run 2")).size(), 1);
    EXPECT_EQ(linesWith(pages[0], QStringLiteral("Subtotal")).size(), 1) << "sums and state restart per run";
    EXPECT_EQ(linesWith(pages[0], QStringLiteral("TOTAL")), QStringList{QStringLiteral("TOTAL 10,000")});
}

TEST_F(ReportToPdf, LongMemoWrapsAndPushesTheNextRowDown) {
    StockReport r;
    const char* longText = "alpha bravo charlie delta echo foxtrot golf hotel india juliett kilo lima mike "
                           "november oscar papa quebec romeo sierra tango uniform victor whiskey";
    auto data = rows({{"A1", 1, longText}, {"A1", 2, "after"}});
    // CollectingPageSink keeps the primitives, so positions can be checked directly instead of
    // through extracted text.
    CollectingPageSink sink;
    generate(r.report, data, sink);
    ASSERT_EQ(sink.pages().size(), 1u);

    double lastMemoBottom = 0;
    double afterTop = -1;
    int memoLines = 0;
    QString joined;
    // The memo column sits at the 10 mm margin plus its own 60 mm. TextItems in the body font
    // within one unit of that x belong to this column.
    const double memoLeft = mmToUnits(10 + 60);
    for (const Primitive& p : sink.pages()[0].items) {
        const auto* t = std::get_if<TextItem>(&p);
        if (!t || !(t->font == kBody) || std::abs(t->rect.left() - memoLeft) > 1) continue;
        if (t->text == QStringLiteral("after")) {
            afterTop = t->rect.top();
        } else {
            ++memoLines;
            joined += (joined.isEmpty() ? QString() : QStringLiteral(" ")) + t->text;
            lastMemoBottom = std::max(lastMemoBottom, t->rect.bottom());
        }
    }
    EXPECT_GE(memoLines, 3);
    // Joining the wrapped lines with single spaces must rebuild the text exactly. This holds
    // because the sample separates its words with single spaces.
    EXPECT_EQ(joined, QString::fromUtf8(longText)) << "no word lost or duplicated by wrapping";
    // The second row's memo must start at or below the last wrapped line of the first row, so the
    // band grew rather than overlapping.
    EXPECT_GE(afterTop, lastMemoBottom - 1e-6);
}

TEST_F(ReportToPdf, ANumberTooWideForItsBoxPrintsWholeInASmallerSizeOnTheSameBaseline) {
    StockReport r;
    // 99876543210987.5 formats as "99.876.543.210.987,500", wider than the 30 mm weight box in the
    // body font. Adding 1.5 gives 99876543210989 for the grand total.
    auto data = rows({{"A1", 99876543210987.5, "wide"}, {"A1", 1.5, "narrow"}});
    CollectingPageSink sink;
    GenerationOptions options;
    options.formats = &formats;
    generate(r.report, data, sink, options);
    ASSERT_EQ(sink.pages().size(), 1u);

    FontCache fonts;
    const double weightLeft = mmToUnits(10 + 120);
    const double weightWidth = mmToUnits(30);
    // Texts are unique on this page, so indexing by text finds each item. An equal text would keep
    // only the last one drawn.
    std::map<QString, const TextItem*> byText;
    for (const Primitive& p : sink.pages()[0].items)
        if (const auto* t = std::get_if<TextItem>(&p)) byText[t->text] = t;
    // The baseline is the item's top plus its own font's ascent. Equal baselines with a smaller
    // font therefore mean the shrunk number's rect was moved down.
    const auto baseline = [&](const TextItem* t) { return t->rect.top() + fonts.metrics(t->font).ascent(); };

    const TextItem* wide = byText[QStringLiteral("99.876.543.210.987,500")];
    const TextItem* narrow = byText[QStringLiteral("1,500")];
    const TextItem* wideNotes = byText[QStringLiteral("wide")];
    // On failure, lists every text drawn so a truncated or rounded number is visible.
    ASSERT_TRUE(wide && narrow && wideNotes) << "every digit printed; texts: " << [&] {
        QStringList all;
        for (const auto& [text, item] : byText) all << text;
        return all.join(u'|').toStdString();
    }();
    EXPECT_GT(fonts.width(kBody, wide->text), weightWidth) << "the case needs a number wider than its box";
    // The wide number must be drawn in a smaller point size, and at that size it must fit the box
    // width.
    EXPECT_LT(wide->font.pointSize, kBody.pointSize);
    EXPECT_LE(fonts.width(wide->font, wide->text), weightWidth + 1e-6);
    EXPECT_NEAR(wide->rect.left(), weightLeft, 1e-6);
    EXPECT_NEAR(baseline(wide), baseline(wideNotes), 1e-6) << "the smaller number stays on its line";
    EXPECT_EQ(narrow->font, kBody) << "a number that fits keeps its size";
    // The grand total of both rows is as wide and shrinks the same way.
    const TextItem* grand = byText[QStringLiteral("99.876.543.210.989,000")];
    ASSERT_TRUE(grand);
    EXPECT_LE(fonts.width(grand->font, grand->text), weightWidth + 1e-6);
}

// With no rows, one page still prints with a zero total. No product ever starts, so no subtotal
// footer appears.
TEST_F(ReportToPdf, EmptySourceGivesOnePageWithZeroTotals) {
    StockReport r;
    auto data = rows({});
    const QStringList pages = generatePdf(r.report, data);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(linesWith(pages[0], QStringLiteral("TOTAL")), QStringList{QStringLiteral("TOTAL 0,000")});
    EXPECT_TRUE(linesWith(pages[0], QStringLiteral("Subtotal")).isEmpty());
}

namespace {

// Fails on a chosen row, as a lost database connection would.
class FailingSource final : public DataSource {
public:
    explicit FailingSource(DataSource& inner, int failAt) : inner_(inner), failAt_(failAt) {}
    void first() override {
        inner_.first();
        row_ = 0;
    }
    bool eof() const override { return inner_.eof(); }
    void next() override {
        inner_.next();
        ++row_;
    }
    Variant value(const QString& field) const override {
        // Rows count from zero, so failAt 150 fails on the 151st row.
        if (row_ == failAt_) throw Exception(QStringLiteral("connection lost"));
        return inner_.value(field);
    }

private:
    DataSource& inner_;
    int failAt_;
    int row_ = 0;
};

} // namespace

// 200 rows of one product fill several pages before row 150 throws.
TEST_F(ReportToPdf, FailedGenerationLeavesNoHalfWrittenPdf) {
    StockReport r;
    MemoryDataSource data(
        {QStringLiteral("PRODUCT"), QStringLiteral("NOTES"), QStringLiteral("WEIGHT"), QStringLiteral("DAY")});
    for (int i = 0; i < 200; ++i)
        data.addRow({Variant::fromUString(QStringLiteral("P")), Variant::fromUString(QString()), Variant::fromDouble(1),
                     Variant::null()});
    FailingSource failing(data, 150);
    const QString path = dir.filePath(QStringLiteral("failed.pdf"));
    {
        PdfSink sink(path, r.report.page().paperMm());
        EXPECT_THROW(generate(r.report, failing, sink), Exception);
    }
    EXPECT_FALSE(QFile::exists(path));
}

// A target that cannot be opened is refused at once, with a message that
// names the file and says why, and nothing is left behind.
TEST_F(ReportToPdf, UnwritablePdfPathIsReportedWithThePathAndTheCause) {
    // A directory named folder.pdf, so opening it as a file fails for a reason other than a
    // missing parent.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.pdf")));
    const struct {
        QString path;
        QString cause;
    } cases[] = {
        {dir.filePath(QStringLiteral("no/such/dir/out.pdf")), QStringLiteral("No such file or directory")},
        {dir.filePath(QStringLiteral("folder.pdf")), QStringLiteral("it is a directory")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            PdfSink sink(c.path, QSizeF(210, 297));
            ADD_FAILURE() << "opened a PDF file that cannot be written";
        } catch (const Exception& e) {
            // Comparing typeid rejects any class derived from Exception. The error must be the
            // base type itself.
            EXPECT_EQ(typeid(e), typeid(Exception)) << "a plain error, not a silent abort or a conversion error";
            EXPECT_EQ(e.message(), QStringLiteral("Cannot write the PDF file \"%1\": %2").arg(c.path, c.cause));
        }
    }
    // entryList with QDir::Files ignores the folder.pdf directory, so any file left here is a
    // stray partial or temporary output.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList()) << "no temporary file left";
}

namespace {

// A device that takes bytes until it is told to refuse them, as a full disk would.
class RefusingDevice final : public QIODevice {
public:
    bool refusing = false;
    qint64 taken = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override {
        if (refusing) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        taken += length;
        return length;
    }
};

// Sixty text lines per page, with the page number in each line so no two pages are alike.
Page textPage(int number) {
    Page page{number, QSizeF(mmToUnits(210), mmToUnits(297)), {}};
    for (int line = 0; line < 60; ++line)
        page.items.emplace_back(TextItem{QRectF(500, 500 + 100 * line, 3000, 100),
                                         QStringLiteral("Linha %1 da página %2").arg(line).arg(number), kBody});
    return page;
}

} // namespace

// A device gets the pages as they are drawn, not all at the end, and a device
// that stops taking bytes stops the report with its reason.
TEST_F(ReportToPdf, DeviceOutputStreamsAndARefusedWriteStopsWithTheReason) {
    RefusingDevice device;
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    PdfSink sink(device, QSizeF(210, 297));
    for (int n = 1; n <= 10; ++n) sink.addPage(textPage(n));
    // Checked before finish(), so bytes must already reach the device while pages are still being
    // added.
    EXPECT_GT(device.taken, 0) << "the first pages reached the device before the last was laid out";

    device.refusing = true;
    try {
        // The refusal may surface during addPage or at finish(). The test accepts either, but the
        // message must carry the device's own error string.
        for (int n = 11; n <= 40; ++n) sink.addPage(textPage(n));
        sink.finish();
        FAIL() << "a refused write was not reported";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("No space left on device"))) << qPrintable(e.message());
    }
}

TEST_F(ReportToPdf, PrinterOutputCarriesTheSamePages) {
    StockReport r;
    auto data = rows({{"A1", 1, ""}, {"A1", 2, ""}});
    QPrinter printer(QPrinter::HighResolution);
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    // The printer writes a PDF file, so the printed pages can be read back with the same text
    // extraction as PdfSink.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    PrinterSink sink(printer);
    // Aggregate options: the fixed print time, then the separator settings.
    generate(r.report, data, sink, GenerationOptions{DateTime::fromParts(2024, 6, 1, 9, 30, 0), &formats});
    const QStringList pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(linesWith(pages[0], QStringLiteral("Subtotal")), QStringList{QStringLiteral("Subtotal 3,000")});
}

TEST(PageImage, RendersShapesImagesChecksAndTextIntoPixels) {
    Report report;
    // A 100 by 60 mm page with 5 mm margins. A header 40 mm tall holds every element, so no data
    // rows are needed.
    report.page() = PageSetup{100, 60, 5, 5, 5, 5};
    Band& header = report.pageHeader();
    header.setHeightMm(40);
    // Grey fill with no outline pen.
    header.add<Shape>(QStringLiteral("grey"), MmRect{0, 0, 20, 10}, QColor(215, 215, 215), std::nullopt);
    header.add<CheckBox>(QStringLiteral("check"), MmRect{30, 0, 4, 4}, true);
    auto& image = header.add<ImageElement>(QStringLiteral("logo"), MmRect{50, 0, 30, 10});
    QImage red(4, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    // A 4 by 2 pixel red image stretched across a 30 by 10 mm box, so any pixel inside it must be
    // pure red.
    image.setImage(red);
    header.add<Label>(QStringLiteral("caption"), MmRect{0, 20, 0, 8}, QStringLiteral("HELLO"),
                      FontSpec{QStringLiteral("Arial"), 20, true});
    // A source with no fields and no rows still yields one page with its header.
    MemoryDataSource none({});
    CollectingPageSink sink;
    generate(report, none, sink);
    ASSERT_EQ(sink.pages().size(), 1u);

    const Page before = sink.pages()[0];
    const QImage png = renderPageImage(sink.pages()[0], 150);
    // At 150 dpi, 100 mm is 100 / 25.4 × 150 ≈ 590.55 pixels, rounded up to 591.
    EXPECT_EQ(png.width(), qCeil(100 / 25.4 * 150));
    // Positions are in mm from the paper's corner, margins included. The grey box spans 5 to 25 mm
    // across and 5 to 15 mm down, so (15, 10) lies inside it. The image spans 55 to 85 mm, so (70,
    // 10) lies inside it.
    const auto px = [&](double xMm, double yMm) {
        return png.pixelColor(qRound(xMm / 25.4 * 150), qRound(yMm / 25.4 * 150));
    };
    EXPECT_EQ(px(15, 10), QColor(215, 215, 215)); // inside the grey box
    EXPECT_EQ(px(70, 10), QColor(Qt::red));       // inside the stretched image
    EXPECT_EQ(px(2, 2), QColor(Qt::white));       // in the margin
    int dark = 0;
    // The caption starts 20 mm into the header, at 25 mm on the page. Counting dark pixels from 25
    // to 35 mm in the left half finds its glyphs.
    for (int y = qRound(25 / 25.4 * 150); y < qRound(35 / 25.4 * 150); ++y)
        for (int x = 0; x < png.width() / 2; ++x)
            if (png.pixelColor(x, y).lightness() < 100) ++dark;
    EXPECT_GT(dark, 100) << "the caption's glyphs were drawn";
    // The page was copied before rendering. An equal item count shows renderPageImage did not add
    // to or drop from the page it was given.
    EXPECT_EQ(sink.pages()[0].items.size(), before.items.size()) << "painting leaves the page as it was";
}
