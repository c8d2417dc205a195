// What each driver's catalogue read counts as a declared unique key: a key
// the database enforces on exactly those rows a query of the table reads,
// and among NULLs too where the key must hold for them.
#include "database_engines.h"
#include "server_database.h"

#include "platform/db/dialect/unique_key.h"
#include "platform/db/postgres/declared_keys.h"
#include "platform/db/sqlite/declared_keys.h"
#include "platform/postgres_api/postgres_api.h"
#include "platform/sqlite_api/sqlite_api.h"

#include <gtest/gtest.h>

#include <vector>

using korva::dialect::UniqueKey;
using korva::dialect::UniqueKeys;

namespace {

struct Case {
    const char* what;
    UniqueKey key;
    bool declared;
};

// Each key and whether the read found it declared, in a form a failure shows whole.
void expectDeclared(const std::vector<Case>& cases, const std::vector<bool>& declared) {
    ASSERT_EQ(declared.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(declared[i], cases[i].declared) << cases[i].what;
}

UniqueKeys keysOf(const std::vector<Case>& cases) {
    UniqueKeys keys;
    for (const Case& c : cases) keys.push_back(c.key);
    return keys;
}

TEST(DeclaredKeys, EmbeddedRowidPrimaryKeysAndUniqueIndexesWithoutConditions) {
    const korva::sqlite::ConnectionPtr db =
        korva::sqlite::openConnection(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    korva::sqlite::exec(db.get(), QStringLiteral(R"sql(
        attach ':memory:' as s;
        create table s.linha (id integer not null primary key, codigo integer not null unique, nome text unique,
                              grupo integer, ordem integer, peso real) strict;
        create unique index s.linha_grupo on linha (grupo, ordem);
        create unique index s.linha_peso on linha (peso) where peso > 0;
        create unique index s.linha_dobro on linha (ordem * 2);
        create table s.Misto (Id integer primary key, Codigo integer not null unique);
        create table s.decrescente (id integer primary key desc, x integer);
        create table s.texto (chave text primary key, x integer);
        create table s.sem_rowid (chave text primary key, x integer) without rowid;
        create table s.solta (x integer);
        create view s.vista as select * from linha;
    )sql"));
    const std::vector<Case> cases = {
        {"the rowid", {"s", "linha", {"id"}, true}, true},
        {"UNIQUE NOT NULL", {"s", "linha", {"codigo"}, true}, true},
        {"UNIQUE that may be NULL", {"s", "linha", {"nome"}, false}, true},
        {"UNIQUE that may be NULL, for a key that must hold among NULLs", {"s", "linha", {"nome"}, true}, false},
        {"an index on the key's columns", {"s", "linha", {"ordem", "grupo"}, false}, true},
        {"an index on more than the key's columns", {"s", "linha", {"grupo"}, false}, false},
        {"an index on some of the key's columns", {"s", "linha", {"nome", "peso"}, false}, true},
        {"a partial index", {"s", "linha", {"peso"}, false}, false},
        {"an index on an expression", {"s", "linha", {"ordem"}, false}, false},
        {"the rowid, named in capitals", {"s", "misto", {"id"}, true}, true},
        {"UNIQUE NOT NULL, named in capitals", {"s", "misto", {"codigo"}, true}, true},
        {"INTEGER PRIMARY KEY DESC, not the rowid", {"s", "decrescente", {"id"}, false}, true},
        {"INTEGER PRIMARY KEY DESC, which may be NULL", {"s", "decrescente", {"id"}, true}, false},
        {"a primary key of text", {"s", "texto", {"chave"}, false}, true},
        {"a primary key of text, which may be NULL", {"s", "texto", {"chave"}, true}, false},
        {"a primary key of a table without rowid", {"s", "sem_rowid", {"chave"}, true}, true},
        {"no key", {"s", "solta", {"x"}, false}, false},
        {"a view", {"s", "vista", {"id"}, false}, false},
        {"no such table", {"s", "nenhuma", {"id"}, false}, false},
        {"no such schema", {"nenhum", "linha", {"id"}, false}, false},
    };
    expectDeclared(cases, korva::db::sqlite::declaredKeys(db.get(), keysOf(cases)));
}

TEST(DeclaredKeys, ServerConstraintsAndValidImmediateUniqueIndexesOfPlainColumns) {
    if (korva::test::testServer().isEmpty()) GTEST_SKIP() << korva::test::kNoServer;
    const korva::test::ServerDatabase server;
    const korva::postgres::ConnectionPtr conn = korva::postgres::connect(
        {{"dbname", server.connectionString().toUtf8()}}, [](const QString& text) { return text; });
    korva::postgres::exec(conn.get(), QStringLiteral(R"sql(
        create schema s;
        create table s.linha (id integer primary key, codigo integer not null unique, nome text unique,
                              grupo integer, ordem integer, peso real, lote integer, marca integer,
                              unique nulls not distinct (marca));
        create unique index linha_grupo on s.linha (grupo, ordem);
        create unique index linha_peso on s.linha (peso) where peso > 0;
        create unique index linha_dobro on s.linha ((ordem * 2));
        create unique index linha_lote on s.linha (lote) include (peso);
        create table s.adiada (id integer unique deferrable initially immediate);
        create table s.pai (id integer primary key);
        create table s.filha () inherits (s.pai);
        create table s.particoes (id integer primary key) partition by range (id);
        create table s.particao partition of s.particoes for values from (0) to (100);
        create table s.repetida (id integer);
        insert into s.repetida values (1), (1);
        create view s.vista as select * from s.linha;
    )sql"));
    // An index that failed to build (the rows repeat) stays behind, invalid.
    korva::postgres::execBestEffort(conn.get(), "create unique index concurrently repetida_id on s.repetida (id)");
    const std::vector<Case> cases = {
        {"a primary key", {"s", "linha", {"id"}, true}, true},
        {"UNIQUE NOT NULL", {"s", "linha", {"codigo"}, true}, true},
        {"UNIQUE that may be NULL", {"s", "linha", {"nome"}, false}, true},
        {"UNIQUE that may be NULL, for a key that must hold among NULLs", {"s", "linha", {"nome"}, true}, false},
        {"UNIQUE NULLS NOT DISTINCT, for a key that must hold among NULLs", {"s", "linha", {"marca"}, true}, true},
        {"an index on the key's columns", {"s", "linha", {"ordem", "grupo"}, false}, true},
        {"an index on more than the key's columns", {"s", "linha", {"grupo"}, false}, false},
        {"an index on some of the key's columns", {"s", "linha", {"nome", "peso"}, false}, true},
        {"a partial index", {"s", "linha", {"peso"}, false}, false},
        {"an index on an expression", {"s", "linha", {"ordem"}, false}, false},
        {"an index whose INCLUDE columns are not the key's", {"s", "linha", {"lote"}, false}, true},
        {"a deferrable constraint", {"s", "adiada", {"id"}, false}, false},
        {"a table with inheritance children", {"s", "pai", {"id"}, false}, false},
        {"the inheriting table itself", {"s", "filha", {"id"}, false}, false},
        {"a partitioned table", {"s", "particoes", {"id"}, true}, true},
        {"an invalid index", {"s", "repetida", {"id"}, false}, false},
        {"a view", {"s", "vista", {"id"}, false}, false},
        {"no such schema", {"nenhum", "linha", {"id"}, false}, false},
    };
    expectDeclared(cases, korva::db::postgres::declaredKeys(conn.get(), keysOf(cases)));

    // Inside the session's transaction the read leaves it as it was; in a
    // failed one it is refused, and the transaction stays failed.
    korva::postgres::exec(conn.get(), QStringLiteral("begin"));
    expectDeclared(cases, korva::db::postgres::declaredKeys(conn.get(), keysOf(cases)));
    EXPECT_EQ(PQtransactionStatus(conn.get()), PQTRANS_INTRANS);
    korva::postgres::execBestEffort(conn.get(), "select 1/0");
    EXPECT_THROW(korva::db::postgres::declaredKeys(conn.get(), keysOf(cases)), korva::postgres::PostgresError);
    EXPECT_EQ(PQtransactionStatus(conn.get()), PQTRANS_INERROR);
    korva::postgres::exec(conn.get(), QStringLiteral("rollback"));
}

} // namespace
