/*
 * Runs a look-up over any caller statement. Open wraps the statement as a sub-select followed by
 * the two marker lines and shows or hides the word-search panel according to Style. For a word
 * search it fills the field list and applies the defaults. It then runs the dialog modally and
 * returns one field of the chosen row.
 */
#include "tf_pesquisa_global2.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace korva {

// Each entry is one that Predicado accepts, so no choice from this list makes it throw.
QStringList operadoresPesquisa2() {
    return {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
            QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};
}

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : WrappedSearchDialog(QStringLiteral("F_PesquisaGlobal2"), QStringLiteral("Query"), parent) {
    buildToolbarStart(false);
    B_OK->setFixedWidth(76);
    B_Cancela->setFixedWidth(76);
    search::addToolbarDivider(toolbar);
    auto* pesquisa = new QToolButton(this);
    pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    pesquisa->setText(QStringLiteral("&Pesquisar"));
    pesquisa->setIcon(toolbarGlyph(ToolbarGlyph::Localiza));
    pesquisa->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    B_Pesquisa = pesquisa;
    B_Localiza = B_Pesquisa;
    buildBody();
    // Cleared first, so the box holds exactly these operators whatever buildBody put in it.
    ComboBox2->clear();
    ComboBox2->addItems(operadoresPesquisa2());
    Panel1->setFixedHeight(54);
    resize(705, 440);
}

Variant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                 pgStyle Style) {
    const QueryCloser closeQuery(query());
    // Example: the SQL "select * from T" becomes five lines: SELECT * FROM (, select * from T, ),
    // the WHERE marker and the ORDER BY marker.
    openLines({QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"), search::kMarcadorWhere,
               search::kMarcadorOrderBy});
    const bool wordSearch = Style == pgStyle::pgWordSearch;
    B_Pesquisa->setVisible(wordSearch);
    Panel1->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
    if (wordSearch) {
        fillFieldList();
        selectDefaults(DefaultField, DefaultOperator);
        if (ComboBox1->currentIndex() < 0 && ComboBox1->count() > 0) ComboBox1->setCurrentIndex(0);
    }
    // Tag records whether this use is a word search: 1 for yes, 0 for no.
    Tag = wordSearch ? 1 : 0;
    if (exec() != QDialog::Accepted) return Variant::null();
    // ResultField is 1-based, while valueAt takes the 0-based field.
    return valueAt(currentRow(), ResultField - 1);
}

void TF_PesquisaGlobal2::FormShow() {
    // Focus goes to the word box only when the panel is shown and the box is enabled; otherwise it
    // goes to the grid.
    if (Panel1->isVisible() && Word_Search->isEnabled())
        Word_Search->setFocus();
    else
        DBGrid1->setFocus();
}

} // namespace korva
