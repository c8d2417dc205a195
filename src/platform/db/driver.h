#pragma once

#include "field_kind.h"
#include "row_buffer.h"
#include "platform/string_list.h"
#include "platform/variant.h"

#include <QString>

#include <functional>
#include <memory>

namespace korva::db {

// The value bound to a parameter, looked up by name without case; nullptr
// when the name is not a parameter of the statement. The engine checks that
// every parameter has a value before a driver is called.
using ParameterLookup = std::function<const Variant*(const QString& name)>;

// A forward-only stream of rows of one statement.
class Cursor {
public:
    virtual ~Cursor() = default;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    // The column's kind as declared to the database, decided when the
    // statement opens; Unknown when nothing is declared (an expression), and
    // then each value's storage class tells.
    virtual FieldKind columnKind(int column) const = 0;
    // Appends the next row to `rows`; false when there is none.
    virtual bool fetch(RowBuffer& rows) = 0;
};

// One open connection of a driver. Statements arrive as the module wrote
// them; the driver translates them to its dialect and binds the parameters
// natively.
class Connection {
public:
    virtual ~Connection() = default;
    virtual std::unique_ptr<Cursor> openCursor(const QString& text, const ParameterLookup& params) = 0;
    // Runs a statement (or block) that returns no rows; gives the rows changed.
    virtual qint64 execute(const QString& text, const ParameterLookup& params) = 0;
    virtual QString userName() const = 0;
};

class Driver {
public:
    virtual ~Driver() = default;
    virtual QString name() const = 0;
    virtual std::shared_ptr<Connection> connect(const StringList& params) = 0;
};

} // namespace korva::db
