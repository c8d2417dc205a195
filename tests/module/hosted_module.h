#pragma once

#include "host_connection.h"
#include "module_library.h"

#include "host_database_fixture.h"
#include "platform/db/database.h"
#include "platform/exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace korva::test {

// The module loaded once per suite, the way the host loads it: a fresh host
// database, the host's own connection in the "Default" session (its handle
// goes to DBSync), and the module's shared library through dlopen. The
// module's own stored settings point at the same database, so that it can
// also connect by itself. Tests reach the module's state through the
// libraries the module is built from, which this executable links too.
class HostedModule : public ::testing::Test {
public:
    static constexpr const char* kRolePassword = "papel-de-teste";
    static constexpr const char* kUser = "tester";

    static void SetUpTestSuite();
    static void TearDownTestSuite();

    static host::ModuleLibrary& module();
    static db::HandleId hostHandle();
    static const HostDatabaseDir& database();

    // Writes a row of korva.korva_session on the host's connection; values are bound.
    static void insertSessionRow(const QString& name, std::optional<double> order, std::optional<QString> value);
    // The first column of the first row on the host's connection, as text.
    static QString scalar(const QString& sql);
    static void exec(const QString& sql);

protected:
    // Empties korva.korva_session, so each test starts from no rows.
    void SetUp() override;

private:
    struct State;
    static std::unique_ptr<State> state_;
};

// The text of the korva::Exception (or std::exception) `call` raises; empty when it raises none.
template <typename Call> QString errorOf(Call&& call) {
    try {
        call();
    } catch (const Exception& e) { return e.message(); } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace korva::test
