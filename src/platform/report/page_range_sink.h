#pragma once

#include "page_sink.h"

#include <utility>

namespace korva::report {

// Passes on the pages from `first` to `last` (1-based, both included) and
// drops the others; 0 for both passes every page. Used when the print dialog
// chose a range before a single-pass generation knows how many pages follow.
class PageRangeSink final : public PageSink {
public:
    PageRangeSink(PageSink& target, int first, int last) : target_(target), first_(first), last_(last) {}

    void addPage(Page page) override {
        ++number_;
        const bool all = first_ == 0 && last_ == 0;
        if (all || (number_ >= first_ && (last_ == 0 || number_ <= last_))) target_.addPage(std::move(page));
    }
    void finish() override { target_.finish(); }

private:
    PageSink& target_;
    int first_;
    int last_;
    int number_ = 0;
};

} // namespace korva::report
