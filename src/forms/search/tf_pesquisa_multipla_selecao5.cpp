/*
 * Builds the multi-row look-up: a Selecionar Tudo toolbar button, a grid that selects several
 * rows, and Open. Open wraps the caller's query through abreConsulta, runs the modal loop and
 * turns the selected rows' result column into texts. When a search finds exactly one row,
 * beforeSingleRowClose selects row 0 before the shared code accepts, so Open returns that row.
 */
#include "tf_pesquisa_multipla_selecao5.h"

#include "platform/ui/guarded.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

namespace korva {

TF_PesquisaMultiplaSelecao5::TF_PesquisaMultiplaSelecao5(QWidget* parent)
    : WrappedSearchDialog(QStringLiteral("F_PesquisaMultiplaSelecao5"), QStringLiteral("QueryConsulta"), parent) {
    buildToolbarStart(false);
    B_SelecionarTudo = search::addToolbarButton(toolbar, QStringLiteral("B_SelecionarTudo"), ToolbarGlyph::OK,
                                                QStringLiteral("Selecionar &Tudo"), 120);
    connectGuarded(B_SelecionarTudo, &QAbstractButton::clicked, this, [this] { B_SelecionarTudoClick(); });
    search::addToolbarDivider(toolbar);
    B_Localiza = search::addLocalizaButton(toolbar);
    buildBody();
    Panel1->setFixedHeight(54);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With this off, setCurrentRow moves only the current cell, so the shared code's moves to row
    // 0 never replace the user's selection.
    selectsCurrentRow = false;
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // The grid comes first in the tab order, the search panel after the toolbar.
    setTabOrder(DBGrid1, ComboBox1);
    resize(506, 360);
}

std::optional<QStringList> TF_PesquisaMultiplaSelecao5::Open(const QString& SQL, int ResultField, int DefaultField,
                                                             int DefaultOperator, pgStyleMultiplaSelecao Style,
                                                             const QString& OrderField) {
    const QueryCloser closeQuery(query());
    abreConsulta(SQL, DefaultField, DefaultOperator, Style == pgStyleMultiplaSelecao::pgWordSearchMultiplaSelecao,
                 OrderField);

    if (exec() != QDialog::Accepted) return std::nullopt;
    QStringList list;
    // The rows come back in row order, whatever the click order. Selecting row 5 and then row 2
    // gives row 2's text first.
    for (const int row : selectedRows()) {
        const Variant value = valueAt(row, ResultField - 1);
        list << (value.isNull() ? QString() : value.toText());
    }
    return list;
}

QList<int> TF_PesquisaMultiplaSelecao5::selectedRows() const {
    QList<int> rows;
    // The selection model lists rows in the order they were selected, hence the sort.
    for (const QModelIndex& index : DBGrid1->selectionModel()->selectedRows()) rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TF_PesquisaMultiplaSelecao5::B_SelecionarTudoClick() {
    const int rows = model().rowCount();
    if (rows == 0) return;
    DBGrid1->selectAll();
    // The last row becomes current without clearing the selection, since selectsCurrentRow is off.
    setCurrentRow(rows - 1);
}

void TF_PesquisaMultiplaSelecao5::beforeSingleRowClose() {
    // ClearAndSelect drops any earlier selection, so only row 0 is left to return.
    DBGrid1->selectionModel()->select(model().index(0, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace korva
