#pragma once

#include "platform/date_time.h"
#include "platform/variant.h"

#include <QByteArray>
#include <QString>

namespace korva::db {

class Query;

enum class FieldKind { Unknown, Integer, Float, String, DateTime, Blob };

// A column of an open query, read on its current row. Numbers of the host
// database come as floating point; a text holding a date-time at second
// precision ("YYYY-MM-DD HH:MM:SS") reads as a date-time.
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
    const Query* query_;
    int index_;
};

} // namespace korva::db
