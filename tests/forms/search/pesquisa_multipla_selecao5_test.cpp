// The multi-choice search dialog: which texts come back for which selection.
#include "search_fixture.h"

#include "forms/search/tf_pesquisa_multipla_selecao5.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace korva::test {
namespace {

// Product codes as text, and a product whose code is Null.
const QString kProdutos =
    QStringLiteral("select ROWID, codigo_produto \"Código\", descricao \"Descrição\" from korva_ven.produto "
                   "union all select null, null, 'Zebu sem código' from korva.dual");

// The query adds a row whose code is Null, so the tests can see how a Null result is returned.
class PesquisaMultiplaSelecao5 : public SearchDatabase {
protected:
    TF_PesquisaMultiplaSelecao5 dialog;

    std::optional<QStringList>
    abre(pgStyleMultiplaSelecao style = pgStyleMultiplaSelecao::pgWordSearchMultiplaSelecao) {
        // Result field 2 returns the code, default field 3 searches descriptions, and operator 3
        // is used for every Open in this file.
        return dialog.Open(kProdutos, 2, 3, 3, style, QString());
    }
    // Clicks column 1 of the row; with Ctrl held, the row is added to the selection instead of
    // replacing it.
    void clicaLinha(int row, Qt::KeyboardModifiers mods) {
        const QRect cell = dialog.DBGrid1->visualRect(dialog.model().index(row, 1));
        QTest::mouseClick(dialog.DBGrid1->viewport(), Qt::LeftButton, mods, cell.center());
    }
};

TEST_F(PesquisaMultiplaSelecao5, SelectedRowsComeBackInRowOrderWhateverOrderTheyWerePicked) {
    quandoAberto(&dialog, [&] {
        EXPECT_TRUE(dialog.DBGrid1->selectionModel()->selectedRows().isEmpty()) << "nothing chosen at start";
        EXPECT_TRUE(dialog.DBGrid1->isColumnHidden(0)) << "ROWID hidden as in the single-choice dialog";
        clicaLinha(5, {});
        clicaLinha(0, Qt::ControlModifier);
        clicaLinha(2, Qt::ControlModifier);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    // Rows 5, 0 and 2 were picked in that order, but the codes come back in row order: 101, 103,
    // 106.
    EXPECT_EQ(abre(), (QStringList{QStringLiteral("101"), QStringLiteral("103"), QStringLiteral("106")}));
}

TEST_F(PesquisaMultiplaSelecao5, OkWithoutASelectionIsAnEmptyListCancelIsNone) {
    quandoAberto(&dialog, [&] { QTest::mouseClick(dialog.B_OK, Qt::LeftButton); });
    const std::optional<QStringList> vazia = abre();
    ASSERT_TRUE(vazia.has_value());
    // OK with nothing selected still yields a value, an empty list, which keeps it distinct from a
    // cancel.
    EXPECT_TRUE(vazia->isEmpty());

    quandoAberto(&dialog, [&] {
        clicaLinha(0, {});
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape);
    });
    // Escape returns no value even when a row is selected.
    EXPECT_FALSE(abre().has_value());
}

TEST_F(PesquisaMultiplaSelecao5, SelectAllAfterASearchReturnsEverySearchedRowANullAsEmptyText) {
    quandoAberto(&dialog, [&] {
        digitaEPressionaEnter(dialog.Word_Search, QStringLiteral("o"));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.DBGrid1->selectionModel()->selectedRows().isEmpty()) << "a reopened query selects nothing";
        QTest::mouseClick(dialog.B_SelecionarTudo, Qt::LeftButton);
        // Select all leaves the current row on the last row of the search result.
        EXPECT_EQ(dialog.currentRow(), dialog.model().rowCount() - 1);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    // Upper("Descrição") LIKE '%O%': every row with an o, in code order, the Null code last.
    EXPECT_EQ(abre(),
              (QStringList{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("104"), QStringLiteral("105"),
                           QStringLiteral("106"), QStringLiteral("107"), QStringLiteral("109"), QString()}));
}

TEST_F(PesquisaMultiplaSelecao5, ASearchFindingOneRowReturnsThatRow) {
    quandoAberto(&dialog, [&] { digitaEPressionaEnter(dialog.Word_Search, QStringLiteral("picanha")); });
    // A single match closes the dialog by itself and returns a one-element list.
    EXPECT_EQ(abre(), QStringList{QStringLiteral("103")});
}

TEST_F(PesquisaMultiplaSelecao5, SingleStyleHidesTheSearch) {
    quandoAberto(&dialog, [&] {
        EXPECT_TRUE(dialog.Panel1->isHidden());
        EXPECT_EQ(dialog.focusWidget(), dialog.DBGrid1);
        clicaLinha(1, {});
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    // In the single style, row 1 chosen with a plain click and Return gives code 102.
    EXPECT_EQ(abre(pgStyleMultiplaSelecao::pgSingleMultiplaSelecao), QStringList{QStringLiteral("102")});
}

} // namespace
} // namespace korva::test
