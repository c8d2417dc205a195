#include "row_values.h"

namespace korva::report {

RowValues::RowValues(const QStringList& fields) {
    auto shared = std::make_shared<Fields>();
    shared->names = fields;
    for (const QString& name : fields) shared->slotOf.insert(name, static_cast<std::size_t>(shared->slotOf.size()));
    fields_ = std::move(shared);
}

void RowValues::capture(const DataSource& source) {
    if (!fields_) return;
    values_.resize(static_cast<std::size_t>(fields_->names.size()));
    for (std::size_t i = 0; i < values_.size(); ++i)
        values_[i] = source.value(fields_->names[static_cast<qsizetype>(i)]);
}

korva::Variant RowValues::value(const QString& field) const {
    if (values_.empty()) return korva::Variant::null();
    auto slot = fields_->slotOf.constFind(field); // lower case already, as a rule
    if (slot == fields_->slotOf.constEnd()) slot = fields_->slotOf.constFind(field.toLower());
    return slot == fields_->slotOf.constEnd() ? korva::Variant::null() : values_[*slot];
}

} // namespace korva::report
