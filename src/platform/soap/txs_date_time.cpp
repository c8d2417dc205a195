/*
 * Parses and formats xs:dateTime text through QDateTime's ISO forms, and compares values including
 * their offset.
 */
#include "txs_date_time.h"

#include "platform/exception.h"

#include <QTimeZone>

namespace korva::soap {

TXSDateTime TXSDateTime::fromXSString(const QString& text) {
    QDateTime value = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!value.isValid()) throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return TXSDateTime(value);
}

QString TXSDateTime::NativeToXS() const {
    if (!value_.isValid()) return {};
    // 14:05:00.000 prints as 14:05:00, while 14:05:00.250 keeps its milliseconds.
    const bool withMs = value_.time().msec() != 0;
    return value_.toString(withMs ? Qt::ISODateWithMs : Qt::ISODate);
}

bool TXSDateTime::operator==(const TXSDateTime& other) const {
    // QDateTime equality compares instants only; the offset check keeps 12:00Z apart from
    // 09:00-03:00.
    return value_ == other.value_ && value_.offsetFromUtc() == other.value_.offsetFromUtc();
}

} // namespace korva::soap
