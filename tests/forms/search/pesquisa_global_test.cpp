// TF_PesquisaGlobal: the word travels as the WordSearch parameter; titles
// sort by OrdenaPorTitulo, which falls back to the old text on failure.
#include "search_fixture.h"

#include "forms/search/tf_pesquisa_global.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace korva::test {
namespace {

// The word reaches this query only through the :WordSearch parameter; the dialog does not add a
// WHERE clause.
const QString kPorNome = QStringLiteral(
    "select codigo_produto CODIGO, descricao NOME from korva_ven.produto where Upper(descricao) like :WordSearch");

class PesquisaGlobal : public SearchDatabase {
protected:
    TF_PesquisaGlobal dialog;

    // Open takes no arguments here, so the query text is set on the closed query beforehand.
    void prepara(const QString& sql) {
        dialog.Query().close();
        dialog.Query().setText(sql);
    }
    QStringList coluna(int field) {
        QStringList out;
        for (int r = 0; r < dialog.model().rowCount(); ++r) out << dialog.model().text(r, field);
        return out;
    }
    void clicaTitulo(int column) {
        QHeaderView* header = dialog.DBGrid1->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(PesquisaGlobal, TheWordBecomesTheParameterByModeAndOkKeepsTheWholeRow) {
    prepara(kPorNome);
    quandoAberto(&dialog, [&] {
        // Before any word is typed, the parameter is "%%", which lists every row.
        EXPECT_EQ(dialog.Query().paramByName(QStringLiteral("WordSearch")).value().toText(), QStringLiteral("%%"));
        EXPECT_EQ(dialog.model().rowCount(), SearchDatabase::produtos().size()) << "the empty word lists every row";
        salvaTela(&dialog, QStringLiteral("pesquisa_global_aberta"));
        dialog.RadioButton2->setChecked(true);
        digitaEPressionaEnter(dialog.Word_Search, QStringLiteral(" cos "));
        // With RadioButton2, the word " cos " is trimmed and uppercased and gets only a trailing
        // %, which matches descriptions starting with COS.
        EXPECT_EQ(dialog.Query().paramByName(QStringLiteral("WordSearch")).value().toText(), QStringLiteral("COS%"));
        EXPECT_EQ(coluna(1), (QStringList{QStringLiteral("Costela bovina"), QStringLiteral("costela suína")}));
        EXPECT_EQ(dialog.focusWidget(), dialog.DBGrid1);
        salvaTela(&dialog, QStringLiteral("pesquisa_global_busca"));
        dialog.RadioButton3->setChecked(true);
        dialog.Word_Search->setText(QStringLiteral("suína"));
        QTest::keyClick(dialog.DBGrid1, Qt::Key_F3); // F3 searches from anywhere in the window
        // RadioButton3 puts the % in front only. The uppercased Í of the word stays accented in
        // the parameter.
        EXPECT_EQ(dialog.Query().paramByName(QStringLiteral("WordSearch")).value().toText(), QStringLiteral("%SUÍNA"));
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open().toText(), QStringLiteral("109"));
    // Open returns column 1 of the chosen row, and GetResults reads any other column of that row
    // after the dialog closes.
    EXPECT_EQ(dialog.GetResults(2).toText(), QStringLiteral("costela suína"));
    EXPECT_FALSE(dialog.Query().active());
}

TEST_F(PesquisaGlobal, TitleClicksAlternateTheDirectionOfOneColumn) {
    prepara(kPorNome);
    quandoAberto(&dialog, [&] {
        clicaTitulo(1);
        // Titles are sorted by rewriting the query text with an "order by" clause and a marker
        // comment for its direction.
        EXPECT_TRUE(dialog.Query().text().contains(QStringLiteral("order by \"NOME\" ASC /* ORDER ASC */")));
        EXPECT_EQ(coluna(1).first(), QStringLiteral("Bife d'ancho"));
        clicaTitulo(1);
        // A second click on the same title switches to DESC, which puts the lower-case "costela
        // suína" first.
        EXPECT_TRUE(dialog.Query().text().contains(QStringLiteral("order by \"NOME\" DESC /* ORDER DESC */")));
        EXPECT_EQ(coluna(1).first(), QStringLiteral("costela suína"));
        salvaTela(&dialog, QStringLiteral("pesquisa_global_ordenada"));
        clicaTitulo(0);
        EXPECT_TRUE(dialog.Query().text().contains(QStringLiteral("order by \"CODIGO\" ASC /* ORDER ASC */")));
        EXPECT_EQ(coluna(0).first(), QStringLiteral("101"));
        // A click on another title restarts at ASC, and the original WHERE with its parameter
        // remains in the text.
        EXPECT_TRUE(dialog.Query().text().contains(QStringLiteral(" where Upper(descricao) like :WordSearch")));
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape);
    });
    EXPECT_TRUE(dialog.Open().isNull());
}

TEST_F(PesquisaGlobal, ASortThatCannotRunSaysSoAndKeepsTheOldQuery) {
    // The first "where" of this text is inside a column name, so the rewritten sort breaks the statement.
    const QString sql = QStringLiteral(
        "select codigo_produto CODIGO, 1 NOWHERE_FLAG from korva_ven.produto where descricao like :WordSearch");
    prepara(sql);
    // With WordSearch off, the search panel is hidden, so the parameter is set by hand before
    // Open.
    dialog.WordSearch = false;
    dialog.Query().paramByName(QStringLiteral("WordSearch")).setAsString(QStringLiteral("%"));
    quandoAberto(&dialog, [&] {
        EXPECT_TRUE(dialog.Panel1->isHidden());
        salvaTela(&dialog, QStringLiteral("pesquisa_global_sem_busca"));
        QTest::keyClick(dialog.DBGrid1, Qt::Key_F3);
        EXPECT_EQ(dialog.Query().paramByName(QStringLiteral("WordSearch")).value().toText(), QStringLiteral("%"))
            << "F3 searches only where the search panel shows";
        // The rewritten sort cannot run, so an error box appears, the query returns to its
        // original single line and the same rows stay listed.
        clicaTitulo(0);
        ASSERT_EQ(caixas.shown().size(), 1u);
        EXPECT_EQ(caixas.last().text, QStringLiteral("Erro no filtro!"));
        EXPECT_EQ(caixas.last().icon, MessageIcon::Error);
        EXPECT_EQ(dialog.Query().sql(), QStringList{sql});
        EXPECT_EQ(dialog.model().rowCount(), SearchDatabase::produtos().size());
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape);
    });
    dialog.Open();
    dialog.WordSearch = true;
}

} // namespace
} // namespace korva::test
