/*
 * Loads the module once per suite into a host-like setting and gives tests SQL helpers on the
 * host's connection. SetUpTestSuite builds a host database folder, opens the host connection in
 * the default session, and binds the "Host" alias to that connection's handle. It sets the
 * module's environment and then loads the library. TearDownTestSuite unloads the module before the
 * connection goes. SetUp refuses to run when loading failed and empties korva.korva_session. The
 * helpers below run their statements through the "Host" alias, so they share the module's
 * connection after DBSync.
 */
#include "hosted_module.h"

#include "platform/db/query.h"

namespace korva::test {

namespace {
const QString kHostAlias = QStringLiteral("Host");
}

struct HostedModule::State {
    HostDatabaseDir dir{QString::fromLatin1(kRolePassword)};
    host::HostConnection connection{db::Engine::instance().defaultSession(), QStringLiteral("SQLITE"),
                                    dir.params(QString::fromLatin1(kUser))};
    // Has no connection of its own until setHandle gives it the host's handle, so its queries run
    // on the host connection.
    db::Database hostDatabase{kHostAlias};
    std::unique_ptr<host::ModuleLibrary> module;
};

std::unique_ptr<HostedModule::State> HostedModule::state_;

void HostedModule::SetUpTestSuite() {
    auto state = std::make_unique<State>();
    state->hostDatabase.setHandle(state->connection.handle());
    // The module reads its stored settings when it loads.
    qputenv("KORVA_SETTINGS", (state->dir.path() + QStringLiteral("/absent.conf")).toLocal8Bit());
    qputenv("KORVA_SERVER_NAME", state->dir.path().toLocal8Bit());
    qputenv("KORVA_USER_NAME", kUser);
    qputenv("KORVA_ROLE_PASSWORD", kRolePassword);
    qunsetenv("KORVA_PASSWORD");
    // The environment above must be set before this line, since loading is when the module reads
    // it.
    state->module = std::make_unique<host::ModuleLibrary>(QStringLiteral(KORVA_MODULE_PATH));
    // Assigned only after the library loaded, so a throwing load leaves state_ null and SetUp
    // fails with its message.
    state_ = std::move(state);
}

void HostedModule::TearDownTestSuite() {
    // A test that already called this to unload the module leaves state_ null, so the suite's own
    // call does nothing.
    if (!state_) return;
    state_->module.reset(); // LibExit, then unload, before the connection goes
    state_.reset();
}

void HostedModule::SetUp() {
    ASSERT_TRUE(state_) << "the module did not load";
    exec(QStringLiteral("delete from korva.korva_session"));
}

host::ModuleLibrary& HostedModule::module() { return *state_->module; }
db::HandleId HostedModule::hostHandle() { return state_->connection.handle(); }
const HostDatabaseDir& HostedModule::database() { return state_->dir; }

void HostedModule::insertSessionRow(const QString& name, std::optional<double> order, std::optional<QString> value) {
    db::Query q(kHostAlias);
    q.setText(
        QStringLiteral("insert into korva.korva_session (name, n_value, c_value) values (:name, :ordem, :valor)"));
    q.paramByName(QStringLiteral("name")).setAsString(name);
    // An empty optional binds SQL NULL rather than zero or an empty string.
    if (order)
        q.paramByName(QStringLiteral("ordem")).setAsFloat(*order);
    else
        q.paramByName(QStringLiteral("ordem")).setNull();
    if (value)
        q.paramByName(QStringLiteral("valor")).setAsString(*value);
    else
        q.paramByName(QStringLiteral("valor")).setNull();
    q.execSQL();
}

QString HostedModule::scalar(const QString& sql) {
    db::Query q(kHostAlias);
    q.setText(sql);
    q.open();
    // Later rows and columns are ignored.
    return q.field(0).asString();
}

void HostedModule::exec(const QString& sql) {
    db::Query q(kHostAlias);
    q.setText(sql);
    q.execSQL();
}

} // namespace korva::test
