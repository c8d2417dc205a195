// The balance statement's faster shape rests on keys of the host's database.
// A database made elsewhere may lack one and hold rows that break it: there
// the connection runs the statement as written and says why, once, in the
// engine's diagnostics. With every key declared it runs the shape.
#include "saldo_produzir_run.h"

#include "platform/db/database_error.h"
#include "platform/db/diagnostics.h"
#include "platform/db/dialect/statement_shapes.h"
#include "platform/exception.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <gmock/gmock.h>

#include <functional>
#include <memory>

using namespace korva;
using namespace korva::test;

namespace {

const QString kBase = QStringLiteral("Chaves_Base");

// A change of one table's keys: on the embedded engine the table is made
// again without `clause` in the definition of `column`, its rows kept; on the
// server `serverSql` runs.
struct KeyChange {
    const char* schema;
    const char* table;
    const char* column;
    const char* clause; // "PRIMARY KEY", "UNIQUE", "NOT NULL"
    const char* serverSql;
};

void exec(sqlite3* db, const QString& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const std::unique_ptr<char, decltype(&sqlite3_free)> owned(error, sqlite3_free);
    if (rc != SQLITE_OK) throw Exception(QStringLiteral("%1 in %2").arg(QString::fromUtf8(error), sql));
}

using SchemaFile = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;

// The embedded database's file of one schema, opened alone.
SchemaFile openSchema(const ConnectedDatabase& base, const QString& schema) {
    const QString file = base.dir().path() + u'/' + schema + QStringLiteral(".sqlite");
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    SchemaFile db(raw, sqlite3_close_v2);
    if (rc != SQLITE_OK) throw Exception(QStringLiteral("cannot open %1").arg(file));
    return db;
}

// ALTER TABLE schema.table `change`, on either engine.
void alterTable(const ConnectedDatabase& base, const QString& schema, const QString& table, const QString& change) {
    if (base.engine() == DatabaseEngine::Server)
        base.server().exec(QStringLiteral("alter table %1.%2 %3").arg(schema, table, change));
    else
        exec(openSchema(base, schema).get(), QStringLiteral("alter table %1 %2").arg(table, change));
}

// The CREATE TABLE text of `table`, as SQLite keeps it.
QString tableDefinition(sqlite3* db, const QString& table) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "select sql from sqlite_master where type = 'table' and name = ?1", -1, &stmt, nullptr);
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> owned(stmt, sqlite3_finalize);
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(stmt, 1, name.constData(), -1, SQLITE_STATIC);
    if (sqlite3_step(stmt) != SQLITE_ROW) throw Exception(QStringLiteral("no table %1").arg(table));
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
}

void changeKeys(const ConnectedDatabase& base, const KeyChange& change) {
    if (base.engine() == DatabaseEngine::Server) {
        base.server().exec(QString::fromLatin1(change.serverSql));
        return;
    }
    const SchemaFile db = openSchema(base, QString::fromLatin1(change.schema));
    const QString table = QString::fromLatin1(change.table);
    QString definition = tableDefinition(db.get(), table);
    const QString before = definition;
    definition.replace(
        QRegularExpression(
            QStringLiteral("(\\b%1\\b[^,]*?)\\s+%2").arg(QLatin1String(change.column), QLatin1String(change.clause))),
        QStringLiteral("\\1"));
    if (definition == before) throw Exception(QStringLiteral("%1 has no %2 to take away").arg(table, change.clause));
    exec(db.get(), QStringLiteral("begin; alter table %1 rename to %1_antes; %2; insert into %1 select * from "
                                  "%1_antes; drop table %1_antes; commit")
                       .arg(table, definition));
}

// The balance statement's text as the connection sends it, shown by the
// error it gives once a column that both its texts read is gone. Cursor
// names, which count the connection's cursors, are left out.
QString sentText(const FiltroSaldoProduzir& filtro) {
    try {
        linhasDoRelatorio(kBase, filtro);
    } catch (const db::DatabaseError& e) {
        static const QRegularExpression cursor(QStringLiteral("korva_cursor_\\d+"));
        return QString(e.details().sentText).replace(cursor, QStringLiteral("korva_cursor"));
    }
    ADD_FAILURE() << "the balance statement ran without the column";
    return {};
}

// Lines given to the engine's diagnostics while one lives.
class DiagnosticLines {
public:
    DiagnosticLines() {
        db::setDiagnosticSink([this](const QString& line) { lines_ << line; });
    }
    ~DiagnosticLines() { db::setDiagnosticSink({}); }
    DiagnosticLines(const DiagnosticLines&) = delete;
    DiagnosticLines& operator=(const DiagnosticLines&) = delete;
    const QStringList& lines() const { return lines_; }

private:
    QStringList lines_;
};

class BalanceKeys : public ::testing::TestWithParam<DatabaseEngine> {
protected:
    void SetUp() override {
        if (GetParam() == DatabaseEngine::Server && testServer().isEmpty()) GTEST_SKIP() << kNoServer;
    }
};

using Box = R201Builder::Box;

// One order of supplier 500 (SIF 1234) with tracked item 100 and 4 kg
// produced from it.
void pedido(R201Builder& dados) {
    dados.order({.id = 10, .supplier = 500, .received = "2024-06-10", .certificateType = "NF", .certificate = "1"});
    dados.tracked({.id = 100, .order = 10, .slaughter = "2024-06-09"});
    dados.producedBox({.tracked = 100, .product = 1001, .weight = 4, .labelled = "2024-06-10"});
}

// Each case takes one key away (or, in the last ones, declares it otherwise)
// and writes rows that the shape would report otherwise than the statement:
// the statement's lines are given; what the shape would give is said.
TEST_P(BalanceKeys, WithoutAKeyTheConnectionRunsTheStatementAsWrittenAndSaysSoOnce) {
    const bool server = GetParam() == DatabaseEngine::Server;
    struct Caso {
        const char* nome;
        std::optional<KeyChange> mudanca;
        std::function<void(R201Builder&)> dados;
        const char* produtos;
        QStringList escritas;
        const char* semChave; // the key the diagnostics name; empty where the shape runs
        bool soServidor = false;
    };
    const Caso casos[] = {
        // The shape: the line twice, once per supplier row.
        {"an entity with two supplier rows of one SIF",
         KeyChange{"korva_mat", "fornecedor", "id_entidade", "PRIMARY KEY",
                   "alter table korva_mat.fornecedor drop constraint fornecedor_pkey"},
         [](R201Builder& d) {
             pedido(d);
             d.receivedBox({.tracked = 100, .product = 1001, .weight = 10});
             d.repeatRow(QStringLiteral("korva_mat.fornecedor"), QStringLiteral("id_entidade"), 500);
         },
         "",
         {"1001 1234 10 100 NF/1 2024-06-09 | 10 0 10 4 6"},
         "korva_mat.fornecedor (id_entidade)"},
        // The shape: the line twice, once per order row.
        {"a receiving order with two rows",
         KeyChange{"korva_ven", "recepcao_produto", "id_recepcao_produto", "PRIMARY KEY",
                   "alter table korva_ven.recepcao_produto drop constraint recepcao_produto_pkey"},
         [](R201Builder& d) {
             pedido(d);
             d.receivedBox({.tracked = 100, .product = 1001, .weight = 10});
             d.repeatRow(QStringLiteral("korva_ven.recepcao_produto"), QStringLiteral("id_recepcao_produto"), 10);
         },
         "",
         {"1001 1234 10 100 NF/1 2024-06-09 | 10 0 10 4 6"},
         "korva_ven.recepcao_produto (id_recepcao_produto)"},
        // The shape: the line twice, once per tracked item row.
        {"a tracked item with two rows",
         KeyChange{"korva_pcp", "recepcao_item_rastreado", "id_recepcao_item_rastreado", "PRIMARY KEY",
                   "alter table korva_pcp.recepcao_item_rastreado drop constraint recepcao_item_rastreado_pkey"},
         [](R201Builder& d) {
             pedido(d);
             d.receivedBox({.tracked = 100, .product = 1001, .weight = 10});
             d.repeatRow(QStringLiteral("korva_pcp.recepcao_item_rastreado"),
                         QStringLiteral("id_recepcao_item_rastreado"), 100);
         },
         "",
         {"1001 1234 10 100 NF/1 2024-06-09 | 10 0 10 4 6"},
         "korva_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado)"},
        // Product 1003 shares 1001's key; the list asks for 1001 alone. The
        // shape: a line of 1003 too.
        {"two products with one key",
         KeyChange{"korva_ven", "produto", "sequencial_produto", "PRIMARY KEY",
                   "alter table korva_ven.produto drop constraint produto_pkey"},
         [](R201Builder& d) {
             d.product(1003, QStringLiteral("Outro"), 1001);
             pedido(d);
             d.receivedBox({.tracked = 100, .product = 1001, .weight = 10});
         },
         "1001",
         {"1001 1234 10 100 NF/1 2024-06-09 | 10 0 10 4 6"},
         "korva_ven.produto (sequencial_produto)"},
        // A second row of product 1001, alike. The shape: two lines of 10
        // and 20 kg, each with the whole 4 kg produced.
        {"two rows of one product code",
         KeyChange{"korva_ven", "produto", "codigo_produto", "UNIQUE",
                   "alter table korva_ven.produto drop constraint produto_codigo_produto_key"},
         [](R201Builder& d) {
             pedido(d);
             d.receivedBox({.tracked = 100, .product = 1001, .weight = 10});
             d.product(1001, QStringLiteral("Traseiro"));
             d.receivedBox({.tracked = 100, .product = 1001, .weight = 20});
         },
         "",
         {"1001 1234 10 100 NF/1 2024-06-09 | 30 0 30 4 26"},
         "korva_ven.produto (codigo_produto, NOT NULL)"},
        // Unique codes that may be NULL: two products of one description
        // without a code. The shape: two lines, as in the case above.
        {"two products without a code",
         KeyChange{"korva_ven", "produto", "codigo_produto", "NOT NULL",
                   "alter table korva_ven.produto alter column codigo_produto drop not null"},
         [](R201Builder& d) {
             pedido(d);
             d.product(1003, QStringLiteral("Miúdo"));
             d.product(1004, QStringLiteral("Miúdo"));
             d.receivedBox({.tracked = 100, .product = 1003, .weight = 10});
             d.receivedBox({.tracked = 100, .product = 1004, .weight = 20});
             d.clearCode(1003);
             d.clearCode(1004);
         },
         "",
         {"0 1234 10 100 NF/1 2024-06-09 | 30 0 30 4 26"},
         "korva_ven.produto (codigo_produto, NOT NULL)"},
        {"every key declared",
         std::nullopt,
         [](R201Builder& d) {
             pedido(d);
             d.receivedBox({.tracked = 100, .product = 1001, .weight = 10});
             d.receivedBox({.tracked = 100, .product = 1002, .weight = 20});
         },
         "",
         {"1001 1234 10 100 NF/1 2024-06-09 | 10 0 10 4 6", "1002 1234 10 100 NF/1 2024-06-09 | 20 0 20 4 16"},
         ""},
        // A code that may be NULL, but only once: the key holds for NULLs too.
        {"codes unique with NULLs not distinct",
         KeyChange{"", "", "", "",
                   "alter table korva_ven.produto drop constraint produto_codigo_produto_key, alter column "
                   "codigo_produto drop not null, add unique nulls not distinct (codigo_produto)"},
         [](R201Builder& d) {
             pedido(d);
             d.receivedBox({.tracked = 100, .product = 1001, .weight = 10});
         },
         "",
         {"1001 1234 10 100 NF/1 2024-06-09 | 10 0 10 4 6"},
         "",
         true},
    };
    for (const Caso& c : casos) {
        if (c.soServidor && !server) continue;
        SCOPED_TRACE(c.nome);
        ConnectedDatabase base(kBase, QStringLiteral("tester"), GetParam());
        if (c.mudanca) changeKeys(base, *c.mudanca);
        {
            R201Builder dados(base);
            dados.company(1, QStringLiteral("Frigorífico Teste"));
            dados.product(1001, QStringLiteral("Traseiro"));
            dados.product(1002, QStringLiteral("Dianteiro"));
            dados.supplier(500, 1234);
            c.dados(dados);
        }
        FiltroSaldoProduzir f;
        f.codigoEmpresa = 1;
        f.dataInicial = DateTime::fromDate(2024, 6, 1);
        f.dataFinal = DateTime::fromDate(2024, 6, 30);
        f.dataBase = DateTime::fromDate(2024, 6, 15);
        f.produtos = QString::fromUtf8(c.produtos);

        const DiagnosticLines diagnostics;
        QStringList escritas = linhasComoEscrito(kBase, f);
        escritas.sort();
        EXPECT_EQ(escritas, c.escritas);
        QStringList linhas = linhasDoRelatorio(kBase, f);
        linhas.sort();
        EXPECT_EQ(linhas, escritas);

        // Which text the connection runs: the statement's where a key is
        // missing, another where the shape runs.
        alterTable(base, QStringLiteral("korva_pcp"), QStringLiteral("lote_entrada"),
                   QStringLiteral("rename column data_etiqueta to d"));
        QString escrito;
        {
            const dialect::StatementShapes::AsWritten comoEscrito;
            escrito = sentText(f);
        }
        EXPECT_THAT(escrito.toStdString(), ::testing::HasSubstr("data_etiqueta"));
        if (*c.semChave != 0)
            EXPECT_EQ(sentText(f), escrito);
        else
            EXPECT_NE(sentText(f), escrito);

        const QString aviso = QStringLiteral("Statement equivalents are off on this connection: the database "
                                             "declares no unique key on %1");
        EXPECT_EQ(diagnostics.lines(),
                  *c.semChave != 0 ? QStringList{aviso.arg(QString::fromUtf8(c.semChave))} : QStringList())
            << "said once for the connection, whatever it ran";
    }
}

KORVA_ON_BOTH_ENGINES(BalanceKeys);

} // namespace
