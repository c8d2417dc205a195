#pragma once

#include "schema/host_session.h"
#include "schema/sqlite/host_database.h"
#include "schema/sqlite/sqlite_handles.h"

#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

namespace korva::schema::test {

// One connection as the engine makes it: an in-memory main database, the six
// schema files attached, the translator's builtins and the host routines
// registered with its own session.
class HostConnection {
public:
    HostConnection(const QString& dir, const QString& user);
    sqlite3* db() const { return db_.get(); }
    HostSession& session() { return session_; }

    // Runs one statement with positional parameters; gives the first column of
    // the first row (invalid QVariant when no row). Throws korva::Exception.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    void exec(const QString& sql, const QVariantList& params = {}) { scalar(sql, params); }
    // The engine's error message for a statement that must fail, or "" when it ran.
    QString errorOf(const QString& sql, const QVariantList& params = {});
    QList<QVariantList> rows(const QString& sql, const QVariantList& params = {});

private:
    HostSession session_;
    sqlite::ConnectionPtr db_;
};

// A fresh empty host database in a temporary directory.
class HostDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    QString dir() const { return temp_.filePath(QStringLiteral("host")); }
    virtual InitOptions initOptions() const { return {}; }

    QTemporaryDir temp_;
};

} // namespace korva::schema::test
