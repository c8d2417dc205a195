#pragma once

#include <QDateTime>
#include <QString>

namespace korva::soap {

// The run time's date-time wrapper: an xs:dateTime with its offset from UTC
// kept, so a value read from a peer is written back as it came.
class TXSDateTime {
public:
    TXSDateTime() = default;
    explicit TXSDateTime(QDateTime value) : value_(std::move(value)) {}
    // Throws EConvertError when the text is not an xs:dateTime.
    static TXSDateTime fromXSString(const QString& text);

    const QDateTime& AsDateTime() const { return value_; }
    void setAsDateTime(const QDateTime& value) { value_ = value; }
    // "2026-12-16T14:05:00-03:00"; milliseconds only when present, "Z" for UTC.
    QString NativeToXS() const;

    bool operator==(const TXSDateTime& other) const;

private:
    QDateTime value_;
};

} // namespace korva::soap
