#pragma once

#include "platform/report/packed_page.h"

#include <QObject>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace korva {

// The pages of the report being previewed, numbered from 1. They arrive one
// by one while the report is generated; the viewer, the thumbnail strip and
// the search follow through pageAdded. Each page is kept packed (a compact
// display list) and unpacked when asked for; the last few unpacked pages are
// kept at hand, since the viewer and the search ask for the same page often.
class PreviewPages final : public QObject {
    Q_OBJECT
public:
    int count() const { return static_cast<int>(pages_.size()); }
    bool empty() const { return pages_.empty(); }
    // The page's display list; throws std::out_of_range for a page not there.
    std::shared_ptr<const report::Page> page(int number) const;
    QSizeF pageSize(int number) const { return packed(number).size(); }
    // True once generation has ended; count() is then the report's page count.
    bool complete() const { return complete_; }
    // Bytes held by the packed pages (the benchmark reports it).
    qsizetype packedBytes() const { return packedBytes_; }

    void add(report::Page page);
    void clear();
    void setComplete();

signals:
    void pageAdded(int number);
    void cleared();
    void completed();

private:
    const report::PackedPage& packed(int number) const { return pages_.at(static_cast<std::size_t>(number - 1)); }
    void remember(int number, std::shared_ptr<const report::Page> page) const;

    static constexpr std::size_t kUnpackedKept = 4;
    std::deque<report::PackedPage> pages_;
    mutable std::vector<std::pair<int, std::shared_ptr<const report::Page>>> unpacked_; // most recent last
    qsizetype packedBytes_ = 0;
    bool complete_ = false;
};

} // namespace korva
