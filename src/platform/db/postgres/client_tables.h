#pragma once

#include "platform/db/dialect/catalog.h"
#include "platform/db/dialect/translator.h"

#include <QByteArray>

#include <libpq-fe.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korva::db::postgres {

// The rows of the session-private tables a connection keeps itself
// (Catalog::clientKeptTables), each value as the server's text. Statements
// read them bound as arrays; a change comes back from the server as rows to
// apply. Private to the connection, as the tables are to a session.
class ClientTables {
    using Value = std::optional<QByteArray>;
    using Row = std::vector<Value>;

public:
    explicit ClientTables(const dialect::Catalog& catalog);

    // While one lives, what apply() changes can be put back: the destructor
    // does so unless keep() was called (a statement or block that failed).
    // Appended rows are undone by their count; a table that is updated or
    // deleted from is copied once, the first time. One at a time.
    class Undo {
    public:
        explicit Undo(ClientTables& tables);
        ~Undo();
        Undo(const Undo&) = delete;
        Undo& operator=(const Undo&) = delete;
        void keep() { kept_ = true; }

    private:
        friend class ClientTables;
        ClientTables& tables_;
        std::map<std::string, std::size_t> sizes_;
        std::map<std::string, std::vector<Row>> before_;
        bool kept_ = false;
    };

    // The array literal of one column ("{...}", every value quoted, NULL
    // bare), for a placeholder cast to the column's array type.
    QByteArray arrayLiteral(const dialect::ClientColumn& column) const;

    // Applies the rows `result` gives for `change`; returns how many rows the
    // change touched. Throws DatabaseError, changing nothing, when a row would
    // leave a NOT NULL column empty; `moduleText` names the statement then.
    qint64 apply(const dialect::ClientChange& change, const PGresult* result, const QString& moduleText);

private:
    struct Table {
        std::vector<dialect::SessionColumn> columns;
        std::vector<Row> rows;
    };
    void requireValues(const Table& table, const Row& row, const QString& moduleText) const;

    std::map<std::string, Table> tables_;
    Undo* undo_ = nullptr;
};

} // namespace korva::db::postgres
