#pragma once

#include "platform/db/driver.h"
#include "platform/postgres_api/postgres_api.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace korva::db::postgres {

class PostgresConnection;

// Rows asked of the server per round trip.
inline constexpr int kFetchBlock = 2000;

// Reads a server-side cursor block by block, appending each row to the
// caller's buffer. Holds the connection so that it outlives the cursor; closes
// the cursor when done or destroyed.
class PostgresCursor final : public Cursor {
public:
    PostgresCursor(std::shared_ptr<PostgresConnection> connection, QByteArray name, QString moduleText,
                   korva::postgres::ResultPtr description);
    ~PostgresCursor() override;

    int columnCount() const override { return static_cast<int>(names_.size()); }
    QString columnName(int column) const override { return names_.at(static_cast<std::size_t>(column)); }
    FieldKind columnKind(int column) const override;
    bool fetch(RowBuffer& rows) override;

private:
    void close() noexcept;

    std::shared_ptr<PostgresConnection> connection_;
    QByteArray name_;
    QString moduleText_;
    unsigned generation_;
    std::vector<QString> names_;
    std::vector<unsigned> types_;
    korva::postgres::ResultPtr block_;
    int nextRow_ = 0;
    bool done_ = false;
    bool closed_ = false;
};

} // namespace korva::db::postgres
