#pragma once

namespace korva::db {

// What a column holds. The driver decides it when a statement opens, from
// the column's declaration; Unknown leaves it to each value's storage class.
enum class FieldKind { Unknown, Integer, Float, String, DateTime, Blob };

} // namespace korva::db
