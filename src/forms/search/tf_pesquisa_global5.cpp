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
    QStringList lines{QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"), search::kMarcadorWhere,
                      search::kMarcadorOrderBy};
    if (!OrderField.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + search::quotedName(OrderField.trimmed());
    openLines(lines);

    const bool wordSearch = Style == pgStyle::pgWordSearch;
    B_Localiza->setVisible(wordSearch);
    Panel1->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
    if (wordSearch) {
        fillFieldList();
        selectDefaults(DefaultField, DefaultOperator);
        removeRowIdEntry();
        if (ComboBox1->currentIndex() < 0 && ComboBox1->count() > 0) ComboBox1->setCurrentIndex(0);
    }
    Tag = wordSearch ? 1 : 0;

    if (exec() != QDialog::Accepted) return Variant::null();
    return valueAt(currentRow(), ResultField - 1);
}

} // namespace korva
