#pragma once

#include "wrapped_search_dialog.h"

#include <QString>
#include <QStringList>

#include <optional>

class QAbstractButton;

namespace korva {

enum class pgStyleMultiplaSelecao { pgSingleMultiplaSelecao = 0, pgWordSearchMultiplaSelecao = 1 };

// The look-up for choosing several rows at once: searches and sorts like the
// single-choice dialog, but its grid selects several rows and Open returns
// the chosen rows' result column as texts. Callers create one per use.
class TF_PesquisaMultiplaSelecao5 : public WrappedSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaMultiplaSelecao5(QWidget* parent = nullptr);

    QAbstractButton* B_SelecionarTudo = nullptr;

    // The result column (1-based) of every selected row, in row order, as
    // texts (Null gives ""); an empty list on OK with no row selected;
    // nothing when the dialog closes other than with OK. A search that finds
    // exactly one row closes the dialog and returns that row.
    std::optional<QStringList> Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                    pgStyleMultiplaSelecao Style, const QString& OrderField);

    // Selects every row of the current result; the last row becomes current.
    void B_SelecionarTudoClick();
    // The selected rows in row order.
    QList<int> selectedRows() const;

    db::Query& QueryConsulta() { return query(); }

protected:
    // A ROWID column means nothing to the user: hidden as in the single-choice dialog.
    void afterOpen() override { hideRowIdColumns(); }
    void beforeSingleRowClose() override;
};

} // namespace korva
