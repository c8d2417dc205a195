/*
 * Builds the session parameters the host passes to the module and writes them, together with
 * company queries, over a database connection that the module already holds. Each database call
 * wraps the connection handle in a short-lived database object under the host's alias. It runs one
 * bound statement there, and the object does not close the connection. Callers build the parameter
 * list with hostSessionParameters and then pass it to writeSessionParameters.
 */
#include "session_parameters.h"

#include "platform/db/postgres/postgres_driver.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/exception.h"

#include <algorithm>

namespace korva::host {

namespace {

const QString kHostAlias = QStringLiteral("KorvaHost");

// Any name that contains "password" in any letter case is held secret and is left out of the
// parameters.
bool isSecret(const QString& name) { return name.contains(QStringLiteral("PASSWORD"), Qt::CaseInsensitive); }

// A database component under the host's own alias working on `handle` for
// the lifetime of the object; the destructor releases the handle without
// closing the connection.
class AdoptedHostDatabase {
public:
    // sessionOf runs while the member is built, so an unknown handle throws before any database
    // object exists.
    explicit AdoptedHostDatabase(db::HandleId handle) : database_(kHostAlias, sessionOf(handle)) {
        database_.setHandle(handle);
    }
    db::Session& session() const { return database_.session(); }

private:
    static db::Session& sessionOf(db::HandleId handle) {
        db::Session* session = db::Engine::instance().sessionOfHandle(handle);
        if (session == nullptr) throw Exception(QStringLiteral("Invalid database handle %1").arg(handle));
        return *session;
    }
    db::Database database_;
};

} // namespace

std::vector<SessionParameter> hostSessionParameters(const StringList& connectionParams, const QString& user,
                                                    int language, int company) {
    const SessionParameter own[] = {
        {QStringLiteral("USER NAME"), user},
        {QStringLiteral("LANGUAGE"), QString::number(language)},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(company)},
    };
    std::vector<SessionParameter> parameters;
    // Lines with an empty name, secret names and names the host sets itself are dropped. For
    // example, "user name=x" is dropped in favour of the host's USER NAME.
    for (const QString& line : connectionParams.lines()) {
        const QString name = StringList::nameOf(line);
        const bool overridden = std::any_of(std::begin(own), std::end(own), [&](const SessionParameter& p) {
            return p.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (name.isEmpty() || isSecret(name) || overridden) continue;
        QString value = StringList::valueOf(line);
        // A connection string (or a mistyped one taken for a path) is stored without its password.
        value = db::withoutPassword(value);
        parameters.push_back({name, value});
    }
    // The host's three entries always come last and in fixed order, after the connection's entries
    // in their original order.
    parameters.insert(parameters.end(), std::begin(own), std::end(own));
    return parameters;
}

void writeSessionParameters(db::HandleId handle, const std::vector<SessionParameter>& parameters) {
    const AdoptedHostDatabase database(handle);
    db::Query q(kHostAlias, &database.session());
    q.setText(
        QStringLiteral("insert into korva.korva_session (name, n_value, c_value) values (:name, :ordem, :valor)"));
    // The counter starts at 0 and is raised before each bind, so the first row gets 1. An empty
    // list inserts nothing.
    int ordem = 0;
    for (const SessionParameter& p : parameters) {
        // The same prepared query is reused: each pass rebinds all three parameters and then
        // executes.
        q.paramByName(QStringLiteral("name")).setAsString(QStringLiteral("*BDE*") + p.name);
        q.paramByName(QStringLiteral("ordem")).setAsInteger(++ordem);
        q.paramByName(QStringLiteral("valor")).setAsString(p.value);
        q.execSQL();
    }
}

bool companyOffered(db::HandleId handle, int company) {
    const AdoptedHostDatabase database(handle);
    db::Query q(kHostAlias, &database.session());
    q.setText(QStringLiteral("select count(*) quantos from korva_fis.empresa "
                             "where codigo_empresa = :empresa and KORVA.PERMISSAO_EMPRESA(codigo_empresa) = 1"));
    q.paramByName(QStringLiteral("empresa")).setAsInteger(company);
    q.open();
    // The count is 0 when the company does not exist or the permission function does not return 1,
    // so either case gives false.
    return q.fieldByName(QStringLiteral("quantos")).asInteger() > 0;
}

void setCurrentCompany(db::HandleId handle, int company) {
    const AdoptedHostDatabase database(handle);
    db::Query q(kHostAlias, &database.session());
    // An anonymous PL block that calls the package procedure, with the company bound as a
    // parameter.
    q.setText(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"));
    q.paramByName(QStringLiteral("empresa")).setAsInteger(company);
    q.execSQL();
}

} // namespace korva::host
