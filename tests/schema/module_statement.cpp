/*
 * Builds test statements from the module's own query text. The lines are joined with CR LF,
 * translated to the SQLite dialect against the host catalog, and must yield exactly one statement,
 * whose SQL and parameter names are kept in bind order. values() then turns a name-keyed map into
 * the positional list that this order needs. The helpers below wrap the report's balance text and
 * the company selector, and give balance values under the parameters' names.
 */
#include "module_statement.h"

#include "library/blocos_sql.h"
#include "platform/db/dialect/translator.h"
#include "reports/saldo_produzir/core/statements.h"
#include "schema/host_profile.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace korva::schema::test {

namespace {

// A query's text: every line ended by CR LF.
QString queryText(const QStringList& lines) {
    // Every line is terminated, the last one too: {"a", "b"} gives "a\r\nb\r\n".
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    return text;
}

} // namespace

ModuleStatement::ModuleStatement(const QString& text) {
    const dialect::Translation t =
        dialect::translate(text.toStdString(), dialect::Target::SQLite, schema::hostCatalog());
    // Zero statements or several throw with the source text, so a test fails at construction
    // rather than running part of a query.
    if (t.statements.size() != 1) throw std::runtime_error("not one statement: " + text.toStdString());
    sql_ = QString::fromStdString(t.statements.front().sql);
    // One name per bind, in bind order, so entry i of values() binds ?(i+1).
    for (const dialect::Bind& b : t.statements.front().binds) parameters_.push_back(b.parameter);
}

ModuleStatement::ModuleStatement(const QStringList& lines) : ModuleStatement(queryText(lines)) {}

QVariantList ModuleStatement::values(const QVariantMap& byName) const {
    QVariantList out;
    for (const std::string& name : parameters_) {
        const auto found = byName.find(QString::fromStdString(name));
        // A non-fatal failure, so the loop goes on and the list keeps one entry per parameter.
        if (found == byName.end()) ADD_FAILURE() << "no value for parameter " << name;
        out << (found == byName.end() ? QVariant::fromValue(nullptr) : *found);
    }
    return out;
}

ModuleStatement balanceStatement(bool blocks) {
    const QString text = queryText(textoRelatorioSaldoProduzir());
    // With blocks off, the report's blocks are switched off in the text before translation.
    return ModuleStatement(blocks ? text : alternaBlocosTexto(text, blocosRelatorioSaldoProduzir(), false));
}

QVariantMap balanceValues(const QString& firstDay, const QString& lastDay) {
    // Days become timestamps: "2024-06-30" gives "2024-06-30 00:00:00". The base date and the
    // final date are both lastDay, and both filter flags are 0.
    const QString midnight = QStringLiteral(" 00:00:00");
    return {{QStringLiteral("data_base"), lastDay + midnight},
            {QStringLiteral("filtra_produtos"), 0},
            {QStringLiteral("filtra_sif"), 0},
            {QStringLiteral("data_inicial"), firstDay + midnight},
            {QStringLiteral("data_final"), lastDay + midnight},
            {QStringLiteral("codigo_empresa"), 1}};
}

ModuleStatement companySelector() { return ModuleStatement(textoEmpresa()); }

} // namespace korva::schema::test
