/*
 * Holds rows in memory and reads them through the DataSource interface, finding columns by
 * case-insensitive name.
 */
#include "memory_data_source.h"

#include "platform/exception.h"

namespace korva::report {

MemoryDataSource::MemoryDataSource(const QStringList& columns) : columns_(columns) {
    // Keys are lower-cased for case-insensitive lookup; of two names differing only in case, the
    // later column wins.
    for (qsizetype i = 0; i < columns.size(); ++i) index_.insert(columns[i].toLower(), i);
}

void MemoryDataSource::addRow(std::vector<korva::Variant> row) {
    if (static_cast<qsizetype>(row.size()) != columns_.size())
        throw Exception(
            QStringLiteral("A row of %1 values does not fit %2 columns").arg(row.size()).arg(columns_.size()));
    rows_.push_back(std::move(row));
}

korva::Variant MemoryDataSource::value(const QString& fieldName) const {
    const auto it = index_.constFind(fieldName.toLower());
    if (it == index_.constEnd()) throw Exception(QStringLiteral("Field '%1' not found").arg(fieldName));
    // The field is checked first, so an unknown name is reported even past the last row.
    if (eof()) throw Exception(QStringLiteral("No current row to read '%1' from").arg(fieldName));
    return rows_[position_][static_cast<std::size_t>(*it)];
}

} // namespace korva::report
