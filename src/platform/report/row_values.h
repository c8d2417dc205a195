#pragma once

#include "data_source.h"

#include <QHash>
#include <QStringList>

namespace korva::report {

// A copy of the fields a report reads from one row. The generator keeps the
// previous row's copy so that group footers print the values of the group
// that has just ended, although the source has already moved on.
class RowValues {
public:
    // Reads `fields` (lower case) from the source's current row.
    void capture(const DataSource& source, const QStringList& fields);
    void clear() { values_.clear(); }
    bool isEmpty() const { return values_.isEmpty(); }
    // Null when the field was not captured (e.g. before the first row).
    korva::Variant value(const QString& field) const;

private:
    QHash<QString, korva::Variant> values_;
};

} // namespace korva::report
