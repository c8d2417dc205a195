#pragma once

#include "data_source.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <vector>

namespace korva::report {

// A copy of the fields a report reads from one row. The generator keeps the
// previous row's copy so that group footers print the values of the group
// that has just ended, although the source has already moved on.
class RowValues {
public:
    RowValues() = default; // no fields: every value is null
    // For the given fields (lower case); copies share the list of fields.
    explicit RowValues(const QStringList& fields);

    // Reads the fields from the source's current row.
    void capture(const DataSource& source);
    // Null when the field is not one of the fields or nothing was captured yet.
    korva::Variant value(const QString& field) const;

private:
    struct Fields {
        QStringList names;
        QHash<QString, std::size_t> slotOf; // by name
    };
    std::shared_ptr<const Fields> fields_;
    std::vector<korva::Variant> values_; // by slot, empty until the first capture
};

} // namespace korva::report
