/*
 * Reads one column of a query's current row and converts it to the kind the module asks for. Each
 * accessor takes the cell of the current row and switches on its storage class: integer, float,
 * text, blob or null. Text in the stored date-time form is recognised by its shape and turned by
 * arithmetic into a DateTime day count; a column declared DateTime makes asString, asFloat and
 * asVariant treat such text as a date. When the declared kind is Unknown, kind() falls back to the
 * storage class of the cell and then of the kept rows.
 */
#include "field.h"

#include "query.h"
#include "platform/exception.h"
#include "platform/format_settings.h"

#include <QDate>

#include <cmath>
#include <limits>

namespace korva::db {

namespace {

using Cell = RowBuffer::Cell;
using CellType = RowBuffer::CellType;

// "YYYY-MM-DD HH:MM:SS": the form in which date-times are stored and bound.
// Read as a date only in a date-time column or when a date is asked for.
bool looksLikeDateTime(const char* p, std::uint32_t size) {
    // Only the shape is checked, not the ranges: "9999-99-99 99:99:99" passes here and is judged
    // by parseStoredDateTime.
    if (size != 19) return false;
    static constexpr char shape[] = "dddd-dd-dd dd:dd:dd";
    for (int i = 0; i < 19; ++i) {
        const char c = p[i];
        if (shape[i] == 'd' ? (c < '0' || c > '9') : c != shape[i]) return false;
    }
    return true;
}

// Reads "YYYY-MM-DD HH:MM:SS" without going through text parsing, and
// without a zoned QDateTime, whose time-zone lookup costs more than the row's
// fetch: the same days and fraction as DateTime::fromParts, by arithmetic.
DateTime parseStoredDateTime(const char* p) {
    auto num = [p](int at, int len) {
        // The shape is already checked, so each character minus '0' is a digit 0..9.
        int v = 0;
        for (int i = 0; i < len; ++i) v = v * 10 + (p[at + i] - '0');
        return v;
    };
    const int year = num(0, 4), month = num(5, 2), day = num(8, 2);
    const int hour = num(11, 2), minute = num(14, 2), second = num(17, 2);
    const QDate date(year, month, day);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return DateTime::fromParts(year, month, day, hour, minute, second); // throws the usual error
    static const QDate epoch(1899, 12, 30);
    const double whole = static_cast<double>(epoch.daysTo(date));
    // The time is a fraction of a day: 12:00:00 gives 43200 / 86400 = 0.5, so that time on the day
    // after the epoch is 1.5, and on the day before it -1.5.
    const double fraction = (hour * 3600 + minute * 60 + second) / 86400.0;
    // Before the epoch the fraction counts away from zero, as DateTime does.
    return DateTime(whole >= 0 ? whole + fraction : whole - fraction);
}

// The range is checked on the double before rounding; NaN and infinity throw, and llround takes
// halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
qint32 toInt32(double v) {
    if (!std::isfinite(v) || v > std::numeric_limits<qint32>::max() || v < std::numeric_limits<qint32>::min())
        throw EConvertError(QStringLiteral("Value %1 is out of range for an integer").arg(v));
    return static_cast<qint32>(std::llround(v));
}

} // namespace

QString Field::name() const { return query_->columnNames_[static_cast<std::size_t>(index_)]; }

bool Field::isNull() const { return query_->cell(index_).type == CellType::Null; }

bool Field::isDateTime() const { return query_->columnKinds_[static_cast<std::size_t>(index_)] == FieldKind::DateTime; }

FieldKind Field::kind() const {
    const FieldKind declared = query_->columnKinds_[static_cast<std::size_t>(index_)];
    if (declared != FieldKind::Unknown) return declared;
    auto kindOf = [](const Cell& c) {
        switch (c.type) {
        case CellType::Integer: return FieldKind::Integer;
        case CellType::Float: return FieldKind::Float;
        case CellType::Text: return FieldKind::String;
        case CellType::Blob: return FieldKind::Blob;
        case CellType::Null: break;
        }
        return FieldKind::Unknown;
    };
    const FieldKind here = kindOf(query_->cell(index_));
    if (here != FieldKind::Unknown) return here;
    // On a null, the first non-null value of the kept rows tells the column's kind.
    const RowBuffer& rows = query_->rows_;
    // Only the rows the query holds now are searched, so the answer stays Unknown when all of them
    // are null.
    for (std::size_t r = 0; r < rows.rows(); ++r) {
        const FieldKind k = kindOf(rows.cell(r, index_));
        if (k != FieldKind::Unknown) return k;
    }
    return FieldKind::Unknown;
}

QString Field::asString() const {
    const Cell& c = query_->cell(index_);
    const RowBuffer& rows = query_->rows_;
    switch (c.type) {
    case CellType::Null: return {};
    case CellType::Integer: return QString::number(c.integer);
    case CellType::Float: return formatFloatGeneral(c.real, moduleFormatSettings());
    case CellType::Text:
        // Only a declared date-time column gets the module's date format; the same text in another
        // column comes back as stored.
        if (isDateTime() && looksLikeDateTime(rows.rawBytes(c), c.size))
            return dateTimeToStr(asDateTime(), moduleFormatSettings());
        return rows.text(c);
    // Latin-1 maps each byte to one character, so no byte is lost or refused as bad UTF-8.
    case CellType::Blob: return QString::fromLatin1(rows.bytes(c));
    }
    return {};
}

qint32 Field::asInteger() const {
    const Cell& c = query_->cell(index_);
    switch (c.type) {
    // Null reads as 0, as asFloat gives 0.0 and asDateTime gives day 0.
    case CellType::Null: return 0;
    case CellType::Integer: return toInt32(static_cast<double>(c.integer));
    case CellType::Float: return toInt32(c.real);
    case CellType::Text: {
        const QString t = query_->rows_.text(c);
        bool ok = false;
        // Surrounding whitespace is allowed, but "12.0" or "1e3" fail and throw.
        const int v = t.trimmed().toInt(&ok);
        if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(t));
        return v;
    }
    case CellType::Blob: break;
    }
    throw EConvertError(QStringLiteral("Field '%1' cannot be read as an integer").arg(name()));
}

double Field::asFloat() const {
    const Cell& c = query_->cell(index_);
    switch (c.type) {
    case CellType::Null: return 0.0;
    case CellType::Integer: return static_cast<double>(c.integer);
    case CellType::Float: return c.real;
    case CellType::Text: {
        const char* bytes = query_->rows_.rawBytes(c);
        // The stored text of a date-time column gives its day count, so noon on the epoch day
        // reads as 0.5.
        if (isDateTime() && looksLikeDateTime(bytes, c.size)) return parseStoredDateTime(bytes).days();
        return Variant::fromUString(query_->rows_.text(c)).toFloat();
    }
    case CellType::Blob: break;
    }
    throw EConvertError(QStringLiteral("Field '%1' cannot be read as a number").arg(name()));
}

DateTime Field::asDateTime() const {
    const Cell& c = query_->cell(index_);
    switch (c.type) {
    case CellType::Null: return DateTime(0.0);
    // Numbers are taken as day counts as they stand.
    case CellType::Integer: return DateTime(static_cast<double>(c.integer));
    case CellType::Float: return DateTime(c.real);
    case CellType::Text:
        // Here the stored form is recognised in any column, whatever its declared kind.
        if (looksLikeDateTime(query_->rows_.rawBytes(c), c.size)) return parseStoredDateTime(query_->rows_.rawBytes(c));
        return Variant::fromUString(query_->rows_.text(c)).toDateTime();
    case CellType::Blob: break;
    }
    throw EConvertError(QStringLiteral("Field '%1' cannot be read as a date").arg(name()));
}

QByteArray Field::asBytes() const {
    const Cell& c = query_->cell(index_);
    // Text and blob give their bytes as stored; any other kind goes through asString, so null
    // gives an empty array and a float the module's number format.
    if (c.type == CellType::Text || c.type == CellType::Blob) return query_->rows_.bytes(c);
    return asString().toUtf8();
}

Variant Field::asVariant() const {
    const Cell& c = query_->cell(index_);
    switch (c.type) {
    case CellType::Null: return Variant::null();
    // Integers become doubles; beyond 2^53 not every value is exact.
    case CellType::Integer: return Variant::fromDouble(static_cast<double>(c.integer));
    case CellType::Float: return Variant::fromDouble(c.real);
    case CellType::Text:
        if (isDateTime() && looksLikeDateTime(query_->rows_.rawBytes(c), c.size))
            return Variant::fromDateTime(asDateTime());
        return Variant::fromUString(query_->rows_.text(c));
    case CellType::Blob: return Variant::fromString(QString::fromLatin1(query_->rows_.bytes(c)));
    }
    return Variant::null();
}

} // namespace korva::db
