#pragma once

#include "platform/variant.h"

#include <QString>

namespace korva::report {

// The rows a report prints, read forward once per generation. Field names are
// compared without regard to case; a database NULL reads as Variant::null().
class DataSource {
public:
    virtual ~DataSource() = default;
    virtual void first() = 0;
    virtual bool eof() const = 0;
    virtual void next() = 0;
    // Throws korva::Exception for a field the source does not have.
    virtual korva::Variant value(const QString& fieldName) const = 0;
};

} // namespace korva::report
