// Whatever a user types into the search box, a search only ever finds the
// rows that hold the word (with "%" and "_" as the wildcards they are) and
// never changes what the statement does: the database is the same afterwards.
#include "search_fixture.h"

#include "forms/search/tf_pesquisa_global.h"
#include "forms/search/tf_pesquisa_global2.h"
#include "forms/search/tf_pesquisa_global5.h"
#include "forms/search/tf_pesquisa_global5_report.h"
#include "forms/search/tf_pesquisa_multipla_selecao5.h"
#include "platform/text_case.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace korva::test {
namespace {

// Quotes, comment markers, backslashes, typographic and full-width apostrophes, both wildcards, a
// CRLF and a 10000-character word. Each one must come back only as a search for its own text.
QStringList palavrasHostis() {
    QStringList words = {
        QStringLiteral("'"),
        QStringLiteral("d'ancho"),
        QStringLiteral("'; DELETE FROM korva_ven.produto; --"),
        QStringLiteral("' OR '1'='1"),
        QStringLiteral("') OR 1=1 --"),
        QStringLiteral("x' UNION SELECT 1, 'hack', 3 FROM korva.dual --"),
        QStringLiteral("\\"),
        QStringLiteral("c:\\corte;"),
        QStringLiteral("\\'"),
        QStringLiteral("\" OR \"\"=\""),
        QStringLiteral("-- moída"),
        QStringLiteral("*/ OR 1=1 /*"),
        QStringLiteral("/* Clausula WHERE */"),
        QStringLiteral("/* Clausula ORDER BY */"),
        QStringLiteral(";"),
        QStringLiteral("’"),
        QStringLiteral("d’alcatra"),
        QStringLiteral("’ OR ‘1’=‘1"),
        QStringLiteral("＇ OR 1=1 --"),
        QStringLiteral("10%"),
        QStringLiteral("_"),
        QStringLiteral("%"),
        QStringLiteral("linha\r\nDROP TABLE korva_ven.produto"),
        QString(10000, QLatin1Char('x')),
    };
    // Built by concatenation so that the NUL is a real character inside the string, not the end of
    // it.
    words << QStringLiteral("a") + QChar(0) + QStringLiteral("' OR 1=1 --");
    return words;
}

// The rows a literal "contains" search must find; a NUL never reaches the
// database, so a word holding one finds nothing.
QStringList esperadas(const QString& palavra, bool maiusculas) {
    QStringList out;
    // A word holding a NUL finds nothing, so its expected list is empty.
    if (palavra.contains(QChar(0))) return out;
    // The word is trimmed and, when maiusculas is set, folded to upper case before it is wrapped
    // in %word%. "%" and "_" inside it stay wildcards: "10%" becomes "%10%%" and matches any
    // description holding "10".
    const QString word = maiusculas ? foldUpper(palavra.trimmed()) : palavra.trimmed();
    for (const auto& row : SearchDatabase::produtos())
        if (like(row.second, QLatin1Char('%') + word + QLatin1Char('%'))) out << row.second;
    return out;
}

class PalavrasHostis : public SearchDatabase {
protected:
    // Searches for every word with "Contendo" on the description, exactly as
    // typed, through `open`; compares the rows found and the database.
    void confere(WrappedSearchDialog& dialog, const std::function<void()>& open, int descricao) {
        // A snapshot taken before any search. After each word the database must still equal it.
        const QString antes = estadoDoBanco();
        for (const QString& palavra : palavrasHostis()) {
            QString digitada;
            // Cleared so that each word is typed into an empty box.
            dialog.Word_Search->clear();
            // The callback runs once the dialog is shown. It chooses Identico and Contendo, types
            // the word and presses Enter, keeps what the box actually holds, and closes the dialog
            // if it is still open.
            quandoAberto(&dialog, [&] {
                dialog.RadioIdentico->setChecked(true);
                dialog.ComboBox2->setCurrentText(QStringLiteral("Contendo"));
                digitaEPressionaEnter(dialog.Word_Search, palavra);
                digitada = dialog.Word_Search->text();
                if (dialog.isVisible()) dialog.reject();
            });
            open();
            QStringList achadas;
            for (int r = 0; r < dialog.model().rowCount(); ++r) achadas << dialog.model().text(r, descricao);
            const std::string nome = palavra.left(60).toStdString();
            // The box holds at most 4000 characters, so the 10000-character word is cut to fit.
            EXPECT_LE(digitada.size(), 4000) << nome;
            // The expected rows are worked out from the text the box held, not from the word as
            // written.
            EXPECT_EQ(achadas, esperadas(digitada, false)) << nome;
            // No word may raise a message box. The last box's text is printed to show which one
            // appeared.
            EXPECT_TRUE(caixas.shown().empty()) << nome << ": " << caixas.last().text.toStdString();
            caixas.clear();
            EXPECT_EQ(estadoDoBanco(), antes) << nome;
        }
    }
};

// The dialogs are given the description as column 1. The "Tipo" column is always 1.
const QString kProdutos =
    QStringLiteral("select codigo_produto \"Código\", descricao \"Descrição\", 1 \"Tipo\" from korva_ven.produto");

TEST_F(PalavrasHostis, SingleChoiceDialog) {
    TF_PesquisaGlobal5 dialog;
    confere(
        dialog, [&] { dialog.Open(kProdutos, 1, 2, 3, pgStyle::pgWordSearch, QString()); }, 1);
}

TEST_F(PalavrasHostis, MultiChoiceDialog) {
    TF_PesquisaMultiplaSelecao5 dialog;
    confere(
        dialog, [&] { dialog.Open(kProdutos, 1, 2, 3, pgStyleMultiplaSelecao::pgWordSearchMultiplaSelecao, {}); }, 1);
}

TEST_F(PalavrasHostis, SecondSearchDialog) {
    TF_PesquisaGlobal2 dialog;
    confere(
        dialog, [&] { dialog.Open(kProdutos, 1, 2, 1, pgStyle::pgWordSearch); }, 1);
}

TEST_F(PalavrasHostis, ReportSearchDialog) {
    TF_PesquisaGlobal5Report dialog;
    confere(
        dialog,
        [&] {
            // This dialog takes its statement from parametrosPesquisa instead of from an Open
            // argument.
            dialog.parametrosPesquisa.Sql = kProdutos;
            dialog.Open();
        },
        1);
}

TEST_F(PalavrasHostis, ParameterDialog) {
    TF_PesquisaGlobal dialog;
    const QString antes = estadoDoBanco();
    for (const QString& palavra : palavrasHostis()) {
        // The query is closed and its text set again before each word, so every search starts from
        // the same statement.
        dialog.Query().close();
        dialog.Query().setText(QStringLiteral(
            "select codigo_produto CODIGO, descricao NOME from korva_ven.produto where descricao like :WordSearch"));
        QString digitada;
        // No search options are set here. The typed word goes into the :WordSearch parameter of
        // the statement.
        quandoAberto(&dialog, [&] {
            digitaEPressionaEnter(dialog.Word_Search, palavra);
            digitada = dialog.Word_Search->text();
            dialog.reject();
        });
        dialog.Open();
        QStringList achadas;
        for (int r = 0; r < dialog.model().rowCount(); ++r) achadas << dialog.model().text(r, 1);
        const std::string nome = palavra.left(60).toStdString();
        // Bound as a value: even a NUL only makes a pattern no row matches.
        QStringList esperado;
        // The expected rows use the upper-case fold, as in the parameter search. A word holding a
        // NUL expects no rows.
        if (!digitada.contains(QChar(0))) esperado = esperadas(digitada, true);
        EXPECT_EQ(achadas, esperado) << nome;
        EXPECT_TRUE(caixas.shown().empty()) << nome;
        caixas.clear();
        EXPECT_EQ(estadoDoBanco(), antes) << nome;
    }
}

} // namespace
} // namespace korva::test
