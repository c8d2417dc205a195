// TF_PesquisaGlobal2: its own operator order, no ROWID treatment, and a
// search never closes it.
#include "search_fixture.h"

#include "forms/search/tf_pesquisa_global2.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace korva::test {
namespace {

// The three columns Open's field arguments count from 1: ROWID is 1, "Código" is 2 and "Descrição"
// is 3. In the first test, result field 3 returns a description; in the next two, result field 2
// returns a code.
const QString kProdutos =
    QStringLiteral("select ROWID, codigo_produto \"Código\", descricao \"Descrição\" from korva_ven.produto");

class PesquisaGlobal2 : public SearchDatabase {
protected:
    // Each test first hands quandoAberto the steps to run on the shown dialog and then calls Open,
    // so the checks after the lambda see what Open returned once those steps closed the dialog.
    TF_PesquisaGlobal2 dialog;
};

TEST_F(PesquisaGlobal2, SearchesInItsOwnOperatorOrderAndEnterOnTheGridReturnsTheCurrentRow) {
    quandoAberto(&dialog, [&] {
        EXPECT_EQ(dialog.ComboBox2->itemText(0), QStringLiteral("Contendo"));
        EXPECT_EQ(dialog.ComboBox2->currentText(), QStringLiteral("Iniciado"));
        // Unlike TF_PesquisaGlobal5, the ROWID column stays in the field list and in the grid, so
        // it can be searched and is shown.
        EXPECT_EQ(dialog.ComboBox1->itemText(0), QStringLiteral("ROWID")) << "every column can be searched";
        EXPECT_FALSE(dialog.DBGrid1->isColumnHidden(0));
        EXPECT_TRUE(dialog.B_Pesquisa->isEnabled());
        EXPECT_EQ(dialog.focusWidget(), dialog.Word_Search);

        digitaEPressionaEnter(dialog.Word_Search, QStringLiteral("c"));
        // Entry 4 of the query text holds the WHERE clause. The word "c" is uppercased, and the
        // operator argument 2 picks "Iniciado", so the pattern is 'C%'. It is applied to the
        // default field 3, "Descrição".
        EXPECT_EQ(dialog.Query().sql().at(4), QStringLiteral("WHERE Upper(\"Descrição\") LIKE 'C%' "));
        EXPECT_EQ(dialog.model().rowCount(), 4);
        EXPECT_EQ(dialog.currentRow(), 0);
        EXPECT_EQ(dialog.focusWidget(), dialog.DBGrid1);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Down);
        // Down moves from the first of the four C rows to the second, and Return accepts it.
        // Result field 3 then returns that row's description.
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open(kProdutos, 3, 3, 2, pgStyle::pgWordSearch).toText(),
              QStringLiteral("Carne \"especial\" -- moída"));
}

TEST_F(PesquisaGlobal2, ASearchFindingOneRowLeavesTheChoiceToTheUser) {
    quandoAberto(&dialog, [&] {
        digitaEPressionaEnter(dialog.Word_Search, QStringLiteral("picanha"));
        // A single match does not close this dialog; the user still has to press OK, which returns
        // column 2 of that row, code 103.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.model().rowCount(), 1);
        QTest::mouseClick(dialog.B_OK, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.Open(kProdutos, 2, 3, 1, pgStyle::pgWordSearch).toText(), QStringLiteral("103"));
}

// Enter on a list of the search panel searches and leaves the dialog open;
// Enter on the grid is OK.
TEST_F(PesquisaGlobal2, EnterInTheSearchPanelSearchesInsteadOfClosing) {
    quandoAberto(&dialog, [&] {
        dialog.Word_Search->setText(QStringLiteral("c"));
        // The word is typed without Enter; Return on the operator list is what runs the search
        // here.
        dialog.ComboBox2->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dialog.ComboBox2, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.model().rowCount(), 4);
        // After the search, focus moves to the grid, so the next Return is the grid's OK and not
        // another search.
        EXPECT_EQ(dialog.focusWidget(), dialog.DBGrid1);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    // The first row the search found (descriptions starting with C, in code order).
    EXPECT_EQ(dialog.Open(kProdutos, 2, 3, 2, pgStyle::pgWordSearch).toText(), QStringLiteral("102"));
}

TEST_F(PesquisaGlobal2, SingleStyleHidesTheSearchAndCancelReturnsNull) {
    quandoAberto(&dialog, [&] {
        // With pgSingle, the search panel is hidden and the search action is disabled, so the grid
        // is the only place to choose.
        EXPECT_TRUE(dialog.Panel1->isHidden());
        EXPECT_FALSE(dialog.Pesquisar1->isEnabled());
        EXPECT_EQ(dialog.focusWidget(), dialog.DBGrid1);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape);
    });
    // Escape on the grid cancels, and Open then returns a null Variant, not an empty text.
    EXPECT_TRUE(dialog.Open(kProdutos, 2, 3, 1, pgStyle::pgSingle).isNull());
}

} // namespace
} // namespace korva::test
