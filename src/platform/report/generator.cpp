/*
 * Generates a report in one pass over the data source, turning bands into primitives on pages
 * handed to the sink. For each row, run compares the lower-cased break fields with the previous
 * row, prints the footers of the groups that end and the headers of those that start, then the
 * detail band. printBand lays a band out into scratch_, starts a new page when it does not fit,
 * and place moves the primitives onto page_. startPage prints the page header and reserves room
 * for the footer, which finishPage places at the page bottom before the page goes to the sink.
 */
#include "generator.h"

#include "font_cache.h"
#include "row_values.h"

#include "platform/clock.h"

namespace korva::report {

namespace {

// Lines move their QLineF; every other alternative moves its rect member.
void translate(Primitive& item, QPointF by) {
    std::visit(
        [by](auto& p) {
            if constexpr (std::is_same_v<std::decay_t<decltype(p)>, LineItem>)
                p.line.translate(by);
            else
                p.rect.translate(by);
        },
        item);
}

// Brings every text of a laid-out band to the smallest size among them, each
// on its own baseline, as a band with one text size asks.
void giveOneTextSize(std::vector<Primitive>& items, FontCache& fonts) {
    // Zero stands for "no text seen yet", so a band without text is left unchanged; texts of 12
    // and 9 points all become 9.
    double smallest = 0;
    for (const Primitive& item : items)
        if (const auto* text = std::get_if<TextItem>(&item))
            if (smallest == 0 || text->font.pointSize < smallest) smallest = text->font.pointSize;
    for (Primitive& item : items) {
        auto* text = std::get_if<TextItem>(&item);
        if (!text || text->font.pointSize == smallest) continue;
        FontSpec smaller = text->font;
        smaller.pointSize = smallest;
        // Moving the box down by the difference in ascent keeps the baseline: with ascents of 14
        // and 10 the box moves 4 down, and top + 4 + 10 still equals the old top + 14.
        text->rect.translate(0, fonts.ascent(text->font) - fonts.ascent(smaller));
        text->font = smaller;
    }
}

class Generator {
public:
    // The print time is taken once, so every page shows the same time; formats_ is a reference, so
    // the FormatSettings passed in must outlive the generator.
    Generator(Report& report, DataSource& data, PageSink& sink, const GenerationOptions& options)
        : report_(report), data_(data), sink_(sink), printTime_(options.printTime.value_or(localClock().now())),
          formats_(options.formats ? *options.formats : moduleFormatSettings()) {}

    int run();

private:
    void collectElementsAndFields();
    void startPage();
    void finishPage();
    void printBand(Band& band, const RowValues& row);
    double layoutBand(Band& band, const RowValues& row); // into scratch_, returns the height
    void place(double y);

    Report& report_;
    DataSource& data_;
    PageSink& sink_;
    korva::DateTime printTime_;
    const FormatSettings& formats_;
    FontCache fonts_;

    std::vector<Element*> elements_;
    QStringList fields_;
    std::vector<Primitive> scratch_;
    Page page_;
    int pageNumber_ = 0;
    // The largest item count of any finished page, used to reserve room on the next one.
    std::size_t itemsPerPage_ = 0;
    double y_ = 0;
    // The lowest y a body band may reach on this page, above the space kept for the page footer.
    double bodyBottom_ = 0;
    // False on a fresh page, so a band taller than the page is still placed there rather than
    // starting page after page.
    bool pageHasBody_ = false;
};

int Generator::run() {
    registerFontSubstitutions();
    report_.fireBeforePrint();
    collectElementsAndFields();
    for (Element* e : elements_) e->generationStarted();

    const auto& groups = report_.groups();
    const std::size_t groupCount = groups.size();
    QStringList breakKeys;
    // Lower-cased to match the field names that collectElementsAndFields captures.
    for (const auto& group : groups) breakKeys.append(group->breakField().toLower());
    const RowFields fields(fields_);
    RowValues previous(fields);
    RowValues current(fields);
    bool anyRow = false;

    data_.first();
    startPage();
    while (!data_.eof()) {
        current.capture(data_);
        // groupCount means no group broke; the first row starts every group.
        std::size_t firstBreak = groupCount;
        if (!anyRow) {
            firstBreak = 0;
        } else {
            for (std::size_t g = 0; g < groupCount; ++g)
                if (current.value(breakKeys[g]) != previous.value(breakKeys[g])) {
                    firstBreak = g;
                    break;
                }
            // Counts down from the innermost group to firstBreak, printing footers with the
            // previous row, the last row of the group that ends.
            for (std::size_t g = groupCount; g-- > firstBreak;) printBand(groups[g]->footer(), previous);
        }
        for (std::size_t g = firstBreak; g < groupCount; ++g) {
            // The count is reset before the header prints, so the header's handlers see zero.
            groups[g]->startInstance();
            for (Element* e : elements_) e->groupStarted(*groups[g]);
            printBand(groups[g]->header(), current);
        }
        for (Element* e : elements_) e->rowRead(current);
        // Counted before the detail prints, so the detail's handlers see a count that includes its
        // own row.
        for (const auto& group : groups) group->countDetail();
        printBand(report_.detail(), current);

        // The old row in current is overwritten by the next capture.
        std::swap(previous, current);
        anyRow = true;
        data_.next();
    }
    if (anyRow)
        for (std::size_t g = groupCount; g-- > 0;) printBand(groups[g]->footer(), previous);
    // The summary prints even for empty data, where previous holds no captured row.
    printBand(report_.summary(), previous);
    finishPage();
    sink_.finish();
    return pageNumber_;
}

void Generator::collectElementsAndFields() {
    for (Band* band : report_.bands())
        for (const auto& e : band->elements()) {
            elements_.push_back(e.get());
            for (const QString& f : e->fieldNames()) fields_.append(f.toLower());
        }
    for (const auto& group : report_.groups()) fields_.append(group->breakField().toLower());
    // Each field appears once, so each row captures it once.
    fields_.removeDuplicates();
}

double Generator::layoutBand(Band& band, const RowValues& row) {
    scratch_.clear();
    const RenderContext context{row, pageNumber_, printTime_, formats_, fonts_};
    // A band starts at its designed height; only a growing band can be pushed lower by its
    // elements' bottoms, and it never shrinks below that height.
    double height = mmToUnits(band.heightMm());
    for (const auto& e : band.elements()) {
        if (!e->isVisible()) continue;
        const double bottom = e->render(context, scratch_);
        if (band.grows()) height = std::max(height, bottom);
    }
    if (band.oneTextSize()) giveOneTextSize(scratch_, fonts_);
    return height;
}

void Generator::place(double y) {
    const QPointF offset(mmToUnits(report_.page().leftMm), y);
    for (Primitive& item : scratch_) {
        translate(item, offset);
        page_.items.push_back(std::move(item));
    }
    scratch_.clear();
}

void Generator::printBand(Band& band, const RowValues& row) {
    band.fireBeforePrint();
    if (!band.isVisible()) return;
    const double height = layoutBand(band, row);
    // The small tolerance keeps a band that fits exactly, up to rounding, on the current page.
    if (pageHasBody_ && y_ + height > bodyBottom_ + 1e-6) {
        std::vector<Primitive> pending;
        pending.swap(scratch_); // page header and footer reuse the scratch list
        finishPage();
        startPage();
        // The band laid out before the break goes onto the new page, below its header.
        scratch_.swap(pending);
    }
    place(y_);
    y_ += height;
    pageHasBody_ = true;
}

void Generator::startPage() {
    const PageSetup& setup = report_.page();
    ++pageNumber_;
    page_ = Page{pageNumber_, QSizeF(mmToUnits(setup.widthMm), mmToUnits(setup.heightMm)), {}};
    page_.items.reserve(itemsPerPage_); // pages of a report hold much the same number of items
    y_ = mmToUnits(setup.topMm);
    Band& header = report_.pageHeader();
    header.fireBeforePrint();
    if (header.isVisible()) {
        // Page headers and footers get an empty row, so they cannot read data fields.
        const double height = layoutBand(header, RowValues());
        place(y_);
        y_ += height;
    }
    Band& footer = report_.pageFooter();
    // The footer's designed height is reserved even if the footer grows.
    bodyBottom_ = mmToUnits(setup.heightMm - setup.bottomMm - (footer.isVisible() ? footer.heightMm() : 0.0));
    pageHasBody_ = false;
}

void Generator::finishPage() {
    const PageSetup& setup = report_.page();
    Band& footer = report_.pageFooter();
    footer.fireBeforePrint();
    if (footer.isVisible()) {
        layoutBand(footer, RowValues());
        // The footer sits at a fixed distance from the page bottom; the height layoutBand returns
        // is not used.
        place(mmToUnits(setup.heightMm - setup.bottomMm - footer.heightMm()));
    }
    itemsPerPage_ = std::max(itemsPerPage_, page_.items.size());
    sink_.addPage(std::move(page_));
    page_ = Page{};
}

} // namespace

int generate(Report& report, DataSource& data, PageSink& sink, const GenerationOptions& options) {
    return Generator(report, data, sink, options).run();
}

} // namespace korva::report
