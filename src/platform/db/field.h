#pragma once

#include "field_kind.h"
#include "platform/date_time.h"
#include "platform/variant.h"

#include <QByteArray>
#include <QString>

namespace korva::db {

class Query;

// A column of an open query, read on its current row. Numbers of the host
// database come as floating point. A column is a date-time when its query or
// its driver says so (the declared kind, fixed when the query opens); a text
// is never taken for a date because of its shape, so a document number that
// happens to look like one stays text. Dates travel as text at second
// precision ("YYYY-MM-DD HH:MM:SS"), which asDateTime() reads.
class Field {
public:
    Field(const Query* query, int index) : query_(query), index_(index) {}

    int index() const { return index_; }
    QString name() const;
    FieldKind kind() const;
    bool isNull() const;

    // Null gives "" / 0 / the zero date; a value that does not convert throws EConvertError.
    QString asString() const;
    qint32 asInteger() const;
    double asFloat() const;
    DateTime asDateTime() const;
    QByteArray asBytes() const;
    Variant asVariant() const;

private:
    bool isDateTime() const;

    const Query* query_;
    int index_;
};

} // namespace korva::db
