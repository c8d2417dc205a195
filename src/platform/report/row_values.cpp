/*
 * Maps field names to slots and copies a row's values by slot, so lookups read the copy, not the
 * moving source.
 */
#include "row_values.h"

namespace korva::report {

RowFields::RowFields(const QStringList& names) : names_(names) {
    // A name's slot is the hash size on insertion: for a, b the slots are 0 and 1.
    for (const QString& name : names_) slots_.insert(name, slots_.size());
}

void RowValues::capture(const DataSource& source) {
    if (!fields_) return;
    const QStringList& names = fields_->names();
    values_.resize(static_cast<std::size_t>(names.size()));
    for (std::size_t i = 0; i < values_.size(); ++i) values_[i] = source.value(names[static_cast<qsizetype>(i)]);
}

korva::Variant RowValues::value(const QString& field) const {
    // This also guards fields_: without fields capture never fills values_.
    if (values_.empty()) return korva::Variant::null();
    qsizetype slot = fields_->slotOf(field); // lower case already, as a rule
    if (slot < 0) slot = fields_->slotOf(field.toLower());
    return slot < 0 ? korva::Variant::null() : values_[static_cast<std::size_t>(slot)];
}

} // namespace korva::report
