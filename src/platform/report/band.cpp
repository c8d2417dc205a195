/*
 * Finds the first element, in insertion order, whose name matches ignoring case; null when none
 * does.
 */
#include "band.h"

namespace korva::report {

Element* Band::find(const QString& name) const {
    for (const auto& element : elements_)
        if (element->name().compare(name, Qt::CaseInsensitive) == 0) return element.get();
    return nullptr;
}

} // namespace korva::report
