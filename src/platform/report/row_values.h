#pragma once

#include "data_source.h"

#include <QHash>
#include <QStringList>

#include <vector>

namespace korva::report {

// The fields a report reads from each row (lower case), each with its slot.
class RowFields {
public:
    explicit RowFields(const QStringList& names);
    const QStringList& names() const { return names_; }
    // -1 when the field is not one of them.
    qsizetype slotOf(const QString& name) const { return slots_.value(name, -1); }

private:
    QStringList names_;
    QHash<QString, qsizetype> slots_;
};

// A copy of the fields a report reads from one row. The generator keeps the
// previous row's copy so that group footers print the values of the group
// that has just ended, although the source has already moved on.
class RowValues {
public:
    RowValues() = default; // no fields: every value is null
    // `fields` outlives the copy.
    explicit RowValues(const RowFields& fields) : fields_(&fields) {}

    // Reads the fields from the source's current row.
    void capture(const DataSource& source);
    // Null when the field is not one of the fields or nothing was captured yet.
    korva::Variant value(const QString& field) const;

private:
    const RowFields* fields_ = nullptr;
    std::vector<korva::Variant> values_; // by slot, empty until the first capture
};

} // namespace korva::report
