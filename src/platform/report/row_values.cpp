#include "row_values.h"

namespace korva::report {

void RowValues::capture(const DataSource& source, const QStringList& fields) {
    for (const QString& field : fields) values_.insert(field, source.value(field));
}

korva::Variant RowValues::value(const QString& field) const {
    if (const auto exact = values_.constFind(field); exact != values_.constEnd()) return *exact; // lower case already
    const auto it = values_.constFind(field.toLower());
    return it == values_.constEnd() ? korva::Variant::null() : *it;
}

} // namespace korva::report
