/*
 * Holds the preview's pages packed and hands out unpacked copies through a most-recently-used
 * cache of kUnpackedKept entries. Pages are shared through shared_ptr, so a page evicted from the
 * cache stays alive while a caller still holds it.
 */
#include "preview_pages.h"

#include <algorithm>

namespace korva {

// On a hit, the entry moves to the back as the most recent. On a miss, the page is unpacked from
// its packed form and remembered; packed() uses at(), so an unknown number throws.
std::shared_ptr<const report::Page> PreviewPages::page(int number) const {
    const auto kept =
        std::find_if(unpacked_.begin(), unpacked_.end(), [number](const auto& e) { return e.first == number; });
    if (kept != unpacked_.end()) {
        auto found = kept->second;
        unpacked_.erase(kept);
        unpacked_.emplace_back(number, found);
        return found;
    }
    auto unpacked = std::make_shared<const report::Page>(packed(number).unpack());
    remember(number, unpacked);
    return unpacked;
}

void PreviewPages::remember(int number, std::shared_ptr<const report::Page> page) const {
    // When full, the front entry, the least recently used, is dropped.
    if (unpacked_.size() >= kUnpackedKept) unpacked_.erase(unpacked_.begin());
    unpacked_.emplace_back(number, std::move(page));
}

void PreviewPages::add(report::Page page) {
    // The packed copy is built from a copy of the page, and the original is moved into the cache,
    // so the newest page starts out unpacked.
    pages_.emplace_back(page);
    packedBytes_ += pages_.back().byteSize();
    remember(count(), std::make_shared<const report::Page>(std::move(page)));
    emit pageAdded(count());
}

void PreviewPages::clear() {
    pages_.clear();
    unpacked_.clear();
    packedBytes_ = 0;
    complete_ = false;
    emit cleared();
}

void PreviewPages::setComplete() {
    complete_ = true;
    emit completed();
}

} // namespace korva
