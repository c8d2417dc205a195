// The single-choice search dialog on a real embedded database: what Open
// wraps, what a search and a title click add, which value comes back.
#include "search_fixture.h"

#include "forms/search/tf_pesquisa_global5.h"
#include "platform/exception.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace korva::test {
namespace {

const QString kProdutos =
    QStringLiteral("select ROWID, codigo_produto \"Código\", descricao \"Descrição\" from korva_ven.produto");

// The fixture helpers read the grid and click column titles on the dialog shown by Open.
class PesquisaGlobal5 : public SearchDatabase {
protected:
    TF_PesquisaGlobal5 dialog;

    // Column 2 is "Descrição"; column 0 is the hidden ROWID.
    QStringList descricoesNaGrade() {
        QStringList out;
        for (int r = 0; r < dialog.model().rowCount(); ++r) out << dialog.model().text(r, 2);
        return out;
    }
    void clicaTitulo(int column) {
        QHeaderView* header = dialog.DBGrid1->horizontalHeader();
        // The click point is the middle of the header section, measured in viewport coordinates so
        // that a scrolled header still hits the right column.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(PesquisaGlobal5, WrapsTheQuerySearchesOnTheChosenColumnAndReturnsTheChosenRow) {
    quandoAberto(&dialog, [&] {
        // Open wraps the text in a derived table and adds two marker comments. A search later
        // inserts its WHERE line after the first marker, and a title click inserts its ORDER BY
        // line after the second.
        EXPECT_EQ(dialog.Query().sql(),
                  (QStringList{QStringLiteral("SELECT * FROM ("), kProdutos, QStringLiteral(")"),
                               QStringLiteral("/* Clausula WHERE */"), QStringLiteral("/* Clausula ORDER BY */")}));
        // DefaultField counts the ROWID column; the ROWID entry is gone afterwards.
        EXPECT_EQ(dialog.ComboBox1->count(), 2);
        // Default field 3 counts ROWID, so it picks "Descrição". Operator 3 picks "Contendo",
        // which differs from the order in TF_PesquisaGlobal2.
        EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("Descrição"));
        EXPECT_EQ(dialog.ComboBox2->currentText(), QStringLiteral("Contendo"));
        EXPECT_TRUE(dialog.DBGrid1->isColumnHidden(0));
        EXPECT_EQ(dialog.focusWidget(), dialog.Word_Search);
        salvaTela(&dialog, QStringLiteral("pesquisa_global5_aberta"));

        digitaEPressionaEnter(dialog.Word_Search, QStringLiteral("costela"));
        // In the default case mode, the word is uppercased and the column is wrapped in Upper,
        // with % on both sides for "Contendo".
        EXPECT_EQ(dialog.Query().sql().at(4), QStringLiteral("WHERE Upper(\"Descrição\") LIKE '%COSTELA%' "));
        EXPECT_TRUE(dialog.isVisible()) << "two rows: the user chooses";
        EXPECT_EQ(descricoesNaGrade(),
                  (QStringList{QStringLiteral("Costela bovina"), QStringLiteral("costela suína")}));
        EXPECT_EQ(dialog.currentRow(), 0);
        EXPECT_EQ(dialog.focusWidget(), dialog.Word_Search) << "the silent abort skips the move to the grid";
        salvaTela(&dialog, QStringLiteral("pesquisa_global5_busca"));

        dialog.DBGrid1->setFocus();
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Down);
        // Down selects the second match, "costela suína", and result field 2 returns its code 109.
        // Afterwards Open has closed the query.
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    const Variant codigo = dialog.Open(kProdutos, 2, 3, 3, pgStyle::pgWordSearch, QString());
    EXPECT_EQ(codigo.toText(), QStringLiteral("109"));
    EXPECT_FALSE(dialog.Query().active());
}

TEST_F(PesquisaGlobal5, ASearchFindingOneRowClosesWithItAccentsFoldedLikeTheColumn) {
    // Each case picks a case-mode radio button through a member pointer, so a single loop can
    // drive all three modes.
    const struct {
        QRadioButton* TF_PesquisaGlobal5::*modo;
        const char* palavra;
        const char* resultado;
    } cases[] = {
        {&TF_PesquisaGlobal5::RadioMaiuscula, "linguiça", "101"}, // the word folds its ç
        {&TF_PesquisaGlobal5::RadioMaiuscula, "SUÍNA", "109"},    // the column folds its í
        {&TF_PesquisaGlobal5::RadioMinuscula, "LINGUIÇA T", "101"},
        {&TF_PesquisaGlobal5::RadioIdentico, "d'ancho", "104"},
    };
    for (const auto& c : cases) {
        quandoAberto(&dialog, [&] {
            (dialog.*c.modo)->setChecked(true);
            // Every case matches exactly one row, and that single match closes the dialog by
            // itself with the row's code.
            digitaEPressionaEnter(dialog.Word_Search, QString::fromUtf8(c.palavra));
        });
        EXPECT_EQ(dialog.Open(kProdutos, 2, 3, 3, pgStyle::pgWordSearch, QString()).toText(),
                  QString::fromUtf8(c.resultado))
            << c.palavra;
    }
}

TEST_F(PesquisaGlobal5, EveryWayOutOtherThanOkReturnsNull) {
    // Escape on the grid, the Cancel button and closing the window must each make Open return
    // null.
    const std::function<void()> saidas[] = {
        [&] { QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape); },
        [&] { QTest::mouseClick(dialog.B_Cancela, Qt::LeftButton); },
        [&] { dialog.close(); },
    };
    for (const auto& sai : saidas) {
        quandoAberto(&dialog, sai);
        EXPECT_TRUE(dialog.Open(kProdutos, 2, 3, 3, pgStyle::pgWordSearch, QString()).isNull());
    }
}

TEST_F(PesquisaGlobal5, TitleClickSortsAscendingAndASearchKeepsTheSort) {
    quandoAberto(&dialog, [&] {
        clicaTitulo(2);
        // A title click adds an ORDER BY line only; with no search yet, there is no WHERE line
        // between the markers.
        EXPECT_EQ(dialog.Query().sql().mid(4),
                  (QStringList{QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("ORDER BY \"Descrição\"")}));
        EXPECT_EQ(descricoesNaGrade().first(), QStringLiteral("Bife d'ancho"));
        // A second click on the same title keeps ascending order rather than reversing it.
        clicaTitulo(2); // always ascending
        EXPECT_EQ(descricoesNaGrade().first(), QStringLiteral("Bife d'ancho"));

        dialog.RadioIdentico->setChecked(true);
        digitaEPressionaEnter(dialog.Word_Search, QStringLiteral("o"));
        // The identical mode drops Upper, so the pattern is '%o%' on the raw column. The earlier
        // sort line is kept below the new WHERE line.
        EXPECT_EQ(
            dialog.Query().sql().mid(3),
            (QStringList{QStringLiteral("/* Clausula WHERE */"), QStringLiteral("WHERE \"Descrição\" LIKE '%o%' "),
                         QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("ORDER BY \"Descrição\"")}));
        // Matching is case-sensitive on "o", and in this order the lower-case "costela suína"
        // comes after all the capitalised descriptions.
        EXPECT_EQ(descricoesNaGrade(),
                  (QStringList{QStringLiteral("Bife d'ancho"), QStringLiteral("Carne \"especial\" -- moída"),
                               QStringLiteral("Costela bovina"), QStringLiteral("Cupim c:\\corte; dianteiro"),
                               QStringLiteral("Fígado 10% gordura"), QStringLiteral("costela suína")}));
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape);
    });
    // The checks live in the lambda, so Open's return value is ignored.
    dialog.Open(kProdutos, 2, 3, 3, pgStyle::pgWordSearch, QString());
}

TEST_F(PesquisaGlobal5, SingleStyleHasNoSearchAndStartsOnTheGridInTheGivenOrder) {
    quandoAberto(&dialog, [&] {
        EXPECT_TRUE(dialog.Panel1->isHidden());
        EXPECT_TRUE(dialog.B_Localiza->isHidden());
        EXPECT_FALSE(dialog.Pesquisar1->isEnabled());
        EXPECT_EQ(dialog.Tag, 0);
        EXPECT_EQ(dialog.focusWidget(), dialog.DBGrid1);
        // The order argument " Descrição " is trimmed and quoted into the ORDER BY line before the
        // grid is shown.
        EXPECT_EQ(dialog.Query().sql().last(), QStringLiteral("ORDER BY \"Descrição\""));
        const QStringList antes = dialog.Query().sql();
        // F3 would run a search, but with pgSingle it leaves the query text unchanged.
        QTest::keyClick(dialog.DBGrid1, Qt::Key_F3);
        EXPECT_EQ(dialog.Query().sql(), antes);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    // Return on the first row in description order returns column 3 of that row, "Bife d'ancho".
    EXPECT_EQ(dialog.Open(kProdutos, 3, 1, 1, pgStyle::pgSingle, QStringLiteral(" Descrição ")).toText(),
              QStringLiteral("Bife d'ancho"));
}

TEST_F(PesquisaGlobal5, TheSharedInstanceKeepsWordCaseAndButtonBetweenUses) {
    quandoAberto(&dialog, [&] {
        // The locate button stays disabled while the word is empty and is enabled by typing.
        EXPECT_FALSE(dialog.B_Localiza->isEnabled());
        dialog.RadioMinuscula->setChecked(true);
        QTest::keyClicks(dialog.Word_Search, QStringLiteral("pic"));
        EXPECT_TRUE(dialog.B_Localiza->isEnabled());
        // Escape in the word field cancels the dialog, yet the word, its case mode and the button
        // state survive into the next Open.
        QTest::keyClick(dialog.Word_Search, Qt::Key_Escape);
    });
    dialog.Open(kProdutos, 2, 3, 3, pgStyle::pgWordSearch, QString());
    quandoAberto(&dialog, [&] {
        EXPECT_EQ(dialog.Word_Search->text(), QStringLiteral("pic"));
        // On reopening, the kept word is fully selected, so typing replaces it.
        EXPECT_EQ(dialog.Word_Search->selectedText(), QStringLiteral("pic"));
        EXPECT_TRUE(dialog.RadioMinuscula->isChecked());
        EXPECT_TRUE(dialog.B_Localiza->isEnabled());
        // F3 runs the kept lower-case search for "pic". It matches only Picanha, so the dialog
        // closes with code 103.
        QTest::keyClick(dialog.Word_Search, Qt::Key_F3); // the menu's search
    });
    EXPECT_EQ(dialog.Open(kProdutos, 2, 3, 3, pgStyle::pgWordSearch, QString()).toText(), QStringLiteral("103"));
}

TEST_F(PesquisaGlobal5, EnterOnAnEmptyWordSearchesForEverything) {
    quandoAberto(&dialog, [&] {
        dialog.Word_Search->clear();
        EXPECT_FALSE(dialog.B_Localiza->isEnabled());
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        // An empty word still searches, with pattern '%%', which matches every product.
        EXPECT_EQ(dialog.Query().sql().at(4), QStringLiteral("WHERE Upper(\"Descrição\") LIKE '%%' "));
        EXPECT_EQ(dialog.model().rowCount(), SearchDatabase::produtos().size());
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape);
    });
    dialog.Open(kProdutos, 2, 3, 3, pgStyle::pgWordSearch, QString());
}

TEST_F(PesquisaGlobal5, DefaultFieldOnTheRowIdSelectsTheColumnThatTakesItsPlace) {
    quandoAberto(&dialog, [&] {
        // Default field 1 is the ROWID column, which is removed from the list, so "Código", the
        // column in its place, is selected.
        EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("Código"));
        dialog.reject();
    });
    dialog.Open(kProdutos, 2, 1, 3, pgStyle::pgWordSearch, QString());
}

// The toolbar: OK and Cancela, a divider, then Localizar.
TEST_F(PesquisaGlobal5, ADividerStandsBetweenCancelaAndLocalizar) {
    // The dialog is sized and shown so that the toolbar is laid out before the button positions
    // are compared.
    dialog.resize(540, 438);
    dialog.show();
    const auto* divider = dialog.findChild<QWidget*>(QStringLiteral("ToolButton2"));
    ASSERT_NE(divider, nullptr);
    EXPECT_GT(divider->x(), dialog.B_Cancela->x());
    EXPECT_LT(divider->x(), dialog.B_Localiza->x());
    dialog.hide();
}

TEST_F(PesquisaGlobal5, AResultFieldBeyondTheColumnsFailsOnOk) {
    quandoAberto(&dialog, [&] { QTest::keyClick(dialog.DBGrid1, Qt::Key_Return); });
    // Result field 9 is beyond the three columns. OK then makes Open throw, and the query is still
    // closed.
    EXPECT_THROW(dialog.Open(kProdutos, 9, 3, 3, pgStyle::pgSingle, QString()), Exception);
    EXPECT_FALSE(dialog.Query().active());
}

} // namespace
} // namespace korva::test
