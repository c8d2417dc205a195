#include "preview_pages.h"

namespace korva {

void PreviewPages::add(report::Page page) {
    pages_.push_back(std::move(page));
    emit pageAdded(count());
}

void PreviewPages::clear() {
    pages_.clear();
    complete_ = false;
    emit cleared();
}

void PreviewPages::setComplete() {
    complete_ = true;
    emit completed();
}

} // namespace korva
