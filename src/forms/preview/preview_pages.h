#pragma once

#include "platform/report/page.h"

#include <QObject>

#include <deque>

namespace korva {

// The pages of the report being previewed, as display lists, numbered from 1.
// They arrive one by one while the report is generated; the viewer, the
// thumbnail strip and the search follow through pageAdded. A deque, so adding
// a page never moves the pages already kept.
class PreviewPages final : public QObject {
    Q_OBJECT
public:
    int count() const { return static_cast<int>(pages_.size()); }
    bool empty() const { return pages_.empty(); }
    const report::Page& page(int number) const { return pages_.at(static_cast<std::size_t>(number - 1)); }
    // True once generation has ended; count() is then the report's page count.
    bool complete() const { return complete_; }

    void add(report::Page page);
    void clear();
    void setComplete();

signals:
    void pageAdded(int number);
    void cleared();
    void completed();

private:
    std::deque<report::Page> pages_;
    bool complete_ = false;
};

} // namespace korva
