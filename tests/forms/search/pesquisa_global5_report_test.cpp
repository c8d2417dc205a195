// TF_PesquisaGlobal5Report: single choice and marked rows, the activity
// filter, row colours and an Open that never raises.
#include "search_fixture.h"

#include "forms/search/tf_pesquisa_global5_report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace korva::test {
namespace {

// Products 3 and 8 inactive.
const QString kComAtivo =
    QStringLiteral("select 0 SEL, codigo_produto CODIGO, descricao DESCRICAO, "
                   "case when sequencial_produto in (3, 8) then 0 else 1 end ATIVO from korva_ven.produto");

// The search comes from parametrosPesquisa rather than from Open arguments, and each Open below is
// followed by checks that these parameters went back to their defaults.
class PesquisaGlobal5Report : public SearchDatabase {
protected:
    TF_PesquisaGlobal5Report dialog;

    // Reads column 1, CODIGO, because column 0 of these queries is the SEL marker column.
    QStringList codigosNaGrade() {
        QStringList out;
        for (int r = 0; r < dialog.model().rowCount(); ++r) out << dialog.model().text(r, 1);
        return out;
    }
    // Clicks the middle of the row's cell in the selection column; a click there toggles the row's
    // mark.
    void marca(int row) {
        const QModelIndex cell = dialog.model().index(row, TF_PesquisaGlobal5Report::grdColunSelecionado);
        QTest::mouseClick(dialog.cxGrid1->viewport(), Qt::LeftButton, {}, dialog.cxGrid1->visualRect(cell).center());
    }
};

TEST_F(PesquisaGlobal5Report, MarkedRowsComeBackInRowOrder) {
    dialog.parametrosPesquisa.Sql =
        QStringLiteral("select 0 SEL, codigo_produto CODIGO, descricao DESCRICAO from korva_ven.produto "
                       "where sequencial_produto in (2, 4, 9)");
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    quandoAberto(&dialog, [&] {
        EXPECT_TRUE(dialog.pnlAtivo->isHidden());
        EXPECT_FALSE(dialog.pnlMultiplasSelecao->isHidden());
        // Of SEL, CODIGO and DESCRICAO, only the last two are offered as search fields.
        EXPECT_EQ(dialog.ComboBox1->count(), 2) << "SEL cannot be searched";
        EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("DESCRICAO"));
        // The user query is wrapped as a derived table "T", with the wrapper's opening line first
        // and its closing line at entry 2.
        EXPECT_EQ(dialog.Query().sql().first(), QStringLiteral("SELECT T.*  FROM ("));
        EXPECT_EQ(dialog.Query().sql().at(2), QStringLiteral(") T "));
        // The dialog runs a search as soon as it shows, so the three rows are listed before any
        // word is typed.
        EXPECT_EQ(dialog.model().rowCount(), 3) << "the search on show";
        // Rows are marked as 2 then 0, that is codes 109 then 102. The result still lists 102
        // before 109 because marked rows come back in grid order.
        marca(2);
        marca(0);
        EXPECT_TRUE(dialog.model().marked(0));
        EXPECT_FALSE(dialog.model().marked(1));
        QTest::mouseClick(dialog.B_OK, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.Open(), (QStringList{QStringLiteral("102"), QStringLiteral("109")}));
    // Open leaves Sql empty and multiple choice off, so every test sets both again before its next
    // Open.
    EXPECT_TRUE(dialog.parametrosPesquisa.Sql.isEmpty()) << "parameters back to their defaults";
    EXPECT_FALSE(dialog.parametrosPesquisa.utilizaMultiplasSelecao);
}

TEST_F(PesquisaGlobal5Report, AOneRowResultReturnsThatRowEvenUnmarked) {
    dialog.parametrosPesquisa.Sql = QStringLiteral(
        "select 0 SEL, codigo_produto CODIGO, descricao DESCRICAO from korva_ven.produto where sequencial_produto = 3");
    // With only product 3 in the query, the search on show finds one row, so no quandoAberto steps
    // are needed.
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    // The search on show finds one row and closes the dialog by itself.
    EXPECT_EQ(dialog.Open(), QStringList{QStringLiteral("103")});
}

TEST_F(PesquisaGlobal5Report, ActivityBoxesFilterColourAndRefuseAnEmptyChoice) {
    dialog.parametrosPesquisa.Sql = kComAtivo;
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    quandoAberto(&dialog, [&] {
        // Because the query text contains ATIVO, the activity boxes are shown and the ATIVO column
        // itself is hidden from the grid.
        EXPECT_FALSE(dialog.pnlAtivo->isHidden()) << "ATIVO in the query text shows the boxes";
        EXPECT_TRUE(dialog.cxGrid1->isColumnHidden(3));
        // Only "active" is ticked at first, so the last line of the query filters ATIVO = 1. That
        // gives 7 of the 9 products, since products 3 and 8 are inactive.
        EXPECT_EQ(dialog.Query().sql().last(), QStringLiteral(" AND ATIVO = 1 "));
        EXPECT_EQ(dialog.model().rowCount(), 7);

        // With both boxes ticked, the filter line becomes empty and all 9 rows return.
        QTest::mouseClick(dialog.chkInativos, Qt::LeftButton);
        EXPECT_EQ(dialog.Query().sql().last(), QString());
        EXPECT_EQ(dialog.model().rowCount(), 9);
        const int inativa = static_cast<int>(codigosNaGrade().indexOf(QStringLiteral("103")));
        // Inactive rows are drawn in red in column 2, while active rows carry no foreground role
        // at all.
        EXPECT_EQ(dialog.model().data(dialog.model().index(inativa, 2), Qt::ForegroundRole).value<QColor>(),
                  QColor(Qt::red));
        EXPECT_FALSE(dialog.model().data(dialog.model().index(0, 2), Qt::ForegroundRole).isValid());
        dialog.cxGrid1->setFocus();
        marca(1);
        marca(inativa);
        salvaTela(&dialog, QStringLiteral("pesquisa_global5_report_multipla_ativos"));

        // Unticking "active" leaves inactive only, so the filter becomes ATIVO = 0 and only
        // products 103 and 108 remain.
        QTest::mouseClick(dialog.chkAtivos, Qt::LeftButton);
        EXPECT_EQ(dialog.Query().sql().last(), QStringLiteral(" AND ATIVO = 0 "));
        EXPECT_EQ(codigosNaGrade(), (QStringList{QStringLiteral("103"), QStringLiteral("108")}));

        // With neither box ticked, the dialog shows an information box and does not search, so the
        // previous two rows stay.
        QTest::mouseClick(dialog.chkInativos, Qt::LeftButton); // neither box now
        ASSERT_EQ(caixas.shown().size(), 1u);
        EXPECT_EQ(caixas.last().text, QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        EXPECT_EQ(caixas.last().icon, MessageIcon::Information);
        EXPECT_EQ(dialog.model().rowCount(), 2) << "the previous rows stay";

        QTest::mouseClick(dialog.chkAtivos, Qt::LeftButton);
        // Select all followed by invert clears every mark, including the ones set earlier on 102
        // and 103. Row 6 of the seven active rows (101, 102, 104 to 107, 109) is then 109, the
        // only code returned.
        QTest::mouseClick(dialog.b_SelecionarTodos, Qt::LeftButton);
        QTest::mouseClick(dialog.b_InverterSelecao, Qt::LeftButton);
        marca(6);
        QTest::mouseClick(dialog.B_OK, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.Open(), QStringList{QStringLiteral("109")});
}

TEST_F(PesquisaGlobal5Report, SingleChoiceReturnsOneTextAndCancelNothing) {
    dialog.parametrosPesquisa.Sql =
        QStringLiteral("select codigo_produto CODIGO, descricao DESCRICAO from korva_ven.produto");
    // ResultField 2 selects DESCRICAO, so the single choice returns a description instead of a
    // code.
    dialog.parametrosPesquisa.ResultField = 2;
    quandoAberto(&dialog, [&] {
        EXPECT_TRUE(dialog.pnlMultiplasSelecao->isHidden());
        EXPECT_TRUE(dialog.cxGrid1->isColumnHidden(TF_PesquisaGlobal5Report::grdColunSelecionado));
        EXPECT_EQ(dialog.focusWidget(), dialog.Word_Search);
        digitaEPressionaEnter(dialog.Word_Search, QStringLiteral("costela"));
        EXPECT_EQ(dialog.model().rowCount(), 2);
        dialog.cxGrid1->setFocus();
        QTest::keyClick(dialog.cxGrid1, Qt::Key_Down);
        // "costela" finds "Costela bovina" and then "costela suína"; Down moves to the second, and
        // Return returns it.
        QTest::keyClick(dialog.cxGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open(), QStringList{QStringLiteral("costela suína")});

    dialog.parametrosPesquisa.Sql =
        QStringLiteral("select codigo_produto CODIGO, descricao DESCRICAO from korva_ven.produto");
    dialog.parametrosPesquisa.ResultField = 2;
    quandoAberto(&dialog, [&] { QTest::keyClick(dialog.cxGrid1, Qt::Key_Escape); });
    EXPECT_FALSE(dialog.Open().has_value());
    // Cancel yields no value, and ResultField is back at its default of 1.
    EXPECT_EQ(dialog.parametrosPesquisa.ResultField, 1);
}

TEST_F(PesquisaGlobal5Report, AnErrorBeforeTheChoiceReturnsNothingSilently) {
    const QString onzeColunas =
        QStringLiteral("select 1 A, 2 B, 3 C, 4 D, 5 E, 6 F, 7 G, 8 H, 9 I, 10 J, 11 K from korva.dual");
    const QString erradaSql = QStringLiteral("select coluna_que_nao_existe from korva.dual");
    // A query of eleven columns and a query naming a missing column both end Open with no value.
    // In each case Sql is reset and the dialog is never left visible.
    for (const QString& sql : {onzeColunas, erradaSql}) {
        dialog.parametrosPesquisa.Sql = sql;
        EXPECT_FALSE(dialog.Open().has_value()) << sql.toStdString();
        EXPECT_TRUE(dialog.parametrosPesquisa.Sql.isEmpty());
        EXPECT_FALSE(dialog.isVisible());
    }
    // Neither failure shows a message box.
    EXPECT_TRUE(caixas.shown().empty());
}

// The search run when the dialog shows fails (the activity column named does
// not exist): the dialog closes, Open returns nothing, and no message is shown.
TEST_F(PesquisaGlobal5Report, AnErrorOfTheSearchOnShowReturnsNothingSilently) {
    dialog.parametrosPesquisa.Sql =
        QStringLiteral("select codigo_produto CODIGO, descricao DESCRICAO from korva_ven.produto");
    // nomeCampoAtivo names the activity column used by the filter. Naming a column the query lacks
    // makes the search run on show fail.
    dialog.parametrosPesquisa.nomeCampoAtivo = QStringLiteral("SEM_TAL_COLUNA");
    EXPECT_FALSE(dialog.Open().has_value());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.parametrosPesquisa.Sql.isEmpty());
    // If a box did appear, its text is printed to help diagnose the failure.
    EXPECT_TRUE(caixas.shown().empty()) << caixas.last().text.toStdString();
}

} // namespace
} // namespace korva::test
