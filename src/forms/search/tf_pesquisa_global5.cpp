/*
 * Builds the single-choice look-up and opens it on a caller's query: abreConsulta wraps and opens
 * the SQL, the modal loop runs, and the chosen row's column is read before QueryCloser closes the
 * query.
 */
#include "tf_pesquisa_global5.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace korva {

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : WrappedSearchDialog(QStringLiteral("F_PesquisaGlobal5"), QStringLiteral("Query"), parent) {
    buildToolbarStart();
    buildBody();
    Panel1->setFixedHeight(54);
    resize(540, 438);
}

Variant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                 pgStyle Style, const QString& OrderField) {
    const QueryCloser closeQuery(query()); // also when opening or the OK read fails
    abreConsulta(SQL, DefaultField, DefaultOperator, Style == pgStyle::pgWordSearch, OrderField);

    if (exec() != QDialog::Accepted) return Variant::null();
    // ResultField is 1-based and valueAt is 0-based, so ResultField 3 reads field 2; an empty
    // result gives row -1 and so Null.
    return valueAt(currentRow(), ResultField - 1);
}

} // namespace korva
