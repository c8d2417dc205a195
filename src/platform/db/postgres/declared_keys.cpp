#include "declared_keys.h"

#include "platform/db/shape_keys.h"
#include "platform/postgres_api/postgres_api.h"

#include <QString>

namespace korva::db::postgres {

namespace api = korva::postgres;

namespace {

// For each key (a JSON object, see keysAsJson), in order: whether an index
// declares it. %1 is whether an index's NULLs are not distinct, a column
// that servers before 15 lack.
const char* const kDeclaredKeys = R"sql(
select exists (
         select 1
           from pg_catalog.pg_namespace ns
           join pg_catalog.pg_class c on c.relnamespace = ns.oid
           join pg_catalog.pg_index i on i.indrelid = c.oid
          where ns.nspname = k.key ->> 'schema'
            and c.relname = k.key ->> 'table'
            and (c.relkind = 'p' or not c.relhassubclass)
            and i.indisunique and i.indisvalid and i.indimmediate
            and i.indpred is null and i.indexprs is null
            and not exists (
                  select 1
                    from unnest(i.indkey::pg_catalog.int2[]) with ordinality as ik(attnum, position)
                    left join pg_catalog.pg_attribute a on a.attrelid = c.oid and a.attnum = ik.attnum
                   where ik.position <= i.indnkeyatts
                     and (a.attname is null
                          or a.attname::text not in (select pg_catalog.jsonb_array_elements_text(k.key -> 'columns'))
                          or ((k.key ->> 'nulls')::boolean and not a.attnotnull and not %1))))
  from pg_catalog.jsonb_array_elements($1::jsonb) with ordinality as k(key, position)
 order by k.position
)sql";

// A savepoint around the read when the session is inside a transaction:
// rolled back unless released, so a failed read leaves the transaction
// usable. Nothing outside one.
class ReadScope {
public:
    explicit ReadScope(PGconn* conn) : conn_(conn) {
        const PGTransactionStatusType status = PQtransactionStatus(conn_);
        if (status == PQTRANS_IDLE) return;
        if (status != PQTRANS_INTRANS)
            throw api::PostgresError(QStringLiteral("The session is not ready for a statement"),
                                     status == PQTRANS_INERROR ? QStringLiteral("its transaction has failed")
                                                               : QString());
        api::exec(conn_, QStringLiteral("SAVEPOINT korva_declared_keys"));
        savepoint_ = true;
    }
    ~ReadScope() {
        if (!savepoint_) return;
        // The read's failure is the one reported; should the undo fail too,
        // the statement that follows finds the transaction failed.
        if (api::execBestEffort(conn_, "ROLLBACK TO SAVEPOINT korva_declared_keys"))
            api::execBestEffort(conn_, "RELEASE SAVEPOINT korva_declared_keys");
    }
    void release() {
        if (!savepoint_) return;
        api::exec(conn_, QStringLiteral("RELEASE SAVEPOINT korva_declared_keys"));
        savepoint_ = false;
    }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

private:
    PGconn* conn_;
    bool savepoint_ = false;
};

} // namespace

std::vector<bool> declaredKeys(PGconn* conn, const dialect::UniqueKeys& keys) {
    if (keys.empty()) return {};
    const QString nullsNotDistinct =
        PQserverVersion(conn) >= 150000 ? QStringLiteral("i.indnullsnotdistinct") : QStringLiteral("false");
    ReadScope scope(conn);
    const api::ResultPtr result =
        api::query(conn, QString::fromLatin1(kDeclaredKeys).arg(nullsNotDistinct), {keysAsJson(keys)});
    scope.release();
    std::vector<bool> declared;
    declared.reserve(keys.size());
    for (int row = 0; row < PQntuples(result.get()); ++row)
        declared.push_back(qstrcmp(PQgetvalue(result.get(), row, 0), "t") == 0);
    return declared;
}

} // namespace korva::db::postgres
