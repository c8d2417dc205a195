#pragma once

#include "platform/variant.h"

#include <QString>

namespace korva::db {

// A named parameter of a query. Without a value it is Empty, and opening or
// executing the query fails naming it.
class Param {
public:
    explicit Param(QString name) : name_(std::move(name)) {}

    const QString& name() const { return name_; }
    const Variant& value() const { return value_; }
    bool hasValue() const { return !value_.isEmpty(); }

    void setAsString(const QString& v) { value_ = Variant::fromUString(v); }
    void setAsInteger(qint32 v) { value_ = Variant::fromInteger(v); }
    void setAsFloat(double v) { value_ = Variant::fromDouble(v); }
    void setAsDateTime(DateTime v) { value_ = Variant::fromDateTime(v); }
    void setNull() { value_ = Variant::null(); }
    void setValue(const Variant& v) { value_ = v; }
    void clear() { value_ = Variant(); }

private:
    QString name_;
    Variant value_;
};

} // namespace korva::db
