/*
 * Adds the consult window's toolbar buttons and sorts a query by a clicked grid column. Sorting
 * rewrites the query's SQL lines: everything from the last ORDER BY marker on is dropped, then the
 * marker and a new ORDER BY line are appended. A WHERE marker goes in first when no such marker
 * appears after the first line. CliqueTitulo then reopens the query and refreshes the model.
 */
#include "tf_consult_form5.h"

#include "consult_table_model.h"

#include "platform/db/query.h"
#include "platform/ui/guarded.h"
#include "platform/ui/wait_cursor.h"

#include <QApplication>

namespace korva {

namespace {
// The markers are SQL comments, so they do nothing when the query runs and only let the text be
// found again.
const QString kMarcaWhere = QStringLiteral("/* Clausula WHERE */");
const QString kMarcaOrderBy = QStringLiteral("/* Clausula ORDER BY */");
} // namespace

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowTitle(QStringLiteral("F_Consult_Form5"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));

    ToolButton1 = adicionaDivisor(QStringLiteral("ToolButton1"));
    B_Localiza = adicionaBotao(QStringLiteral("B_Localiza"), ToolbarGlyph::Localiza, QStringLiteral("&Localizar"),
                               QStringLiteral("Localiza um registro"));
    // Only Localizar is wired here; descendants connect the other buttons.
    connectGuarded(B_Localiza, &QAbstractButton::clicked, this, [this] { B_LocalizaClick(); });
    b_detalhe = adicionaBotao(QStringLiteral("b_detalhe"), ToolbarGlyph::Visualiza, QStringLiteral("&Detalhes"),
                              QStringLiteral("Exibir detalhes do item selecionado"));
    b_imprime = adicionaBotao(QStringLiteral("b_imprime"), ToolbarGlyph::Imprime, QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir os dados da consulta"));
    b_grafico = adicionaBotao(QStringLiteral("b_grafico"), ToolbarGlyph::Exportar, QStringLiteral("&Gráfico"),
                              QStringLiteral("Exibir o gráfico da consulta"));
    // The chart button is created hidden; a descendant must show it to use it.
    b_grafico->hide();
}

void TF_Consult_Form5::B_LocalizaClick() {
    // Clearing the focus sends the focused control its focus-out, which runs
    // its exit handler (editingFinished and the like) before the search.
    if (QWidget* ativo = QApplication::focusWidget(); ativo != nullptr && ativo->window() == this) ativo->clearFocus();
}

QStringList TF_Consult_Form5::linhasOrdenadas(QStringList sql, const QString& fieldName) {
    qsizetype marca = -1;
    // The search runs from the end, so the last marker is the one used.
    for (qsizetype i = sql.size() - 1; i >= 0; --i)
        if (sql[i].contains(kMarcaOrderBy)) {
            marca = i;
            break;
        }
    // A marker on the very first line counts as none, so the WHERE marker is
    // added and later searches find both.
    if (marca > 0)
        sql.erase(sql.begin() + marca, sql.end());
    else
        sql.append(kMarcaWhere);
    QString campo = fieldName;
    // Quotes inside the name are doubled, so a field a"b becomes the identifier "a""b".
    campo.replace(u'"', QStringLiteral("\"\""));
    // Example: lines [SELECT ..., WHERE marker, ORDER BY marker, ORDER BY "A"] sorted by B lose
    // their last two lines and gain the marker and ORDER BY "B", so each click replaces the sort
    // instead of adding to it.
    sql.append(kMarcaOrderBy);
    sql.append(QStringLiteral("ORDER BY \"") + campo + u'"');
    return sql;
}

void TF_Consult_Form5::CliqueTitulo(ConsultTableModel& dataSource, int column) {
    // The wait cursor stays for the whole scope, through the reopen and the refresh.
    const WaitCursor ampulheta;
    const QString campo = dataSource.fieldOfColumn(column);
    // A column outside the grid has no field, so nothing changes.
    if (campo.isEmpty()) return;
    db::Query& query = dataSource.query();
    query.setSql(linhasOrdenadas(query.sql(), campo));
    query.open();
    // The model holds a copy of the old rows, so it must read the reopened query again.
    dataSource.refresh();
}

} // namespace korva
