#pragma once

#include "page.h"

#include <vector>

namespace korva::report {

// Receives each page as soon as it is finished. A sink that renders to a file
// or printer paints the page and drops it, so memory does not grow with the
// length of the report.
class PageSink {
public:
    virtual ~PageSink() = default;
    virtual void addPage(Page page) = 0;
    // Called once after the last page.
    virtual void finish() {}
};

// Keeps every page, for a preview that pages back and forth.
class CollectingPageSink final : public PageSink {
public:
    void addPage(Page page) override { pages_.push_back(std::move(page)); }
    const std::vector<Page>& pages() const { return pages_; }
    std::vector<Page> takePages() { return std::move(pages_); }

private:
    std::vector<Page> pages_;
};

} // namespace korva::report
