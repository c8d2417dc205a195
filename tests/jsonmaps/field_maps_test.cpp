// The five field maps built by the unit's initialization from their tables,
// what makes a map lose a value, and their release by the finalization.
#include "jsonmaps/campos_boleto.h"
#include "jsonmaps/udedados_para_json.h"

#include <QSet>

#include <gtest/gtest.h>

namespace korva::jsonmaps {
namespace {

class FieldMaps : public ::testing::Test {
protected:
    void SetUp() override { InicializaUDeDadosParaJSON(); }
    void TearDown() override { FinalizaUDeDadosParaJSON(); }
};

// The initialization builds each list from its table: every row, in the
// table's order, keyed by its column (maps keyed by column) or by its JSON
// field (maps keyed by field, whose entries carry no names).
TEST_F(FieldMaps, EachListHoldsTheRowsOfItsTableInTheirOrder) {
    const auto expectBuiltFrom = [](const ListaCampos& lista, const std::vector<CampoComColuna>& tabela) {
        ASSERT_EQ(lista.Count(), static_cast<int>(tabela.size()));
        for (int i = 0; i < lista.Count(); ++i) {
            const CampoComColuna& row = tabela[static_cast<std::size_t>(i)];
            const TDeDadosParaJSON* e = lista.Objects(i);
            SCOPED_TRACE(row.campoApi);
            EXPECT_EQ(lista.Strings(i), QString::fromUtf8(row.coluna));
            EXPECT_EQ(e->NomeColunaDataSet(), QString::fromUtf8(row.coluna));
            EXPECT_EQ(e->NomeColunaAPI(), QString::fromUtf8(row.campoApi));
            EXPECT_EQ(e->TipoDoCampoJSON(), row.tipo);
        }
    };
    const auto expectBuiltFromKeys = [](const ListaCampos& lista, const std::vector<CampoPorChave>& tabela) {
        ASSERT_EQ(lista.Count(), static_cast<int>(tabela.size()));
        for (int i = 0; i < lista.Count(); ++i) {
            const CampoPorChave& row = tabela[static_cast<std::size_t>(i)];
            const TDeDadosParaJSON* e = lista.Objects(i);
            SCOPED_TRACE(row.campoApi);
            EXPECT_EQ(lista.Strings(i), QString::fromUtf8(row.campoApi));
            EXPECT_TRUE(e->NomeColunaDataSet().isEmpty());
            EXPECT_TRUE(e->NomeColunaAPI().isEmpty());
            EXPECT_EQ(e->TipoDoCampoJSON(), row.tipo);
        }
    };
    ASSERT_NE(ListaCamposTitulo, nullptr);
    expectBuiltFrom(*ListaCamposTitulo, kCamposTitulo);
    expectBuiltFrom(*ListaCamposImpressao, kCamposImpressao);
    expectBuiltFromKeys(*ListaCamposCedente, kCamposCedente);
    expectBuiltFromKeys(*ListaCamposConta, kCamposConta);
    expectBuiltFromKeys(*ListaCamposConvenio, kCamposConvenio);
}

// A column or JSON field named twice in a map loses one of its values: the
// lookup finds the first key only, and one JSON member overwrites the other.
TEST_F(FieldMaps, NoMapNamesAColumnOrAJsonFieldTwice) {
    const std::pair<const char*, const ListaCampos*> listas[] = {
        {"titulo", ListaCamposTitulo}, {"impressao", ListaCamposImpressao}, {"cedente", ListaCamposCedente},
        {"conta", ListaCamposConta},   {"convenio", ListaCamposConvenio},
    };
    for (const auto& [nome, lista] : listas) {
        SCOPED_TRACE(nome);
        QSet<QString> keys;
        QSet<QString> fields;
        for (int i = 0; i < lista->Count(); ++i) {
            const TDeDadosParaJSON* e = lista->Objects(i);
            const QString key = lista->Strings(i).toUpper(); // looked up without case
            const QString field = e->NomeColunaAPI().isEmpty() ? lista->Strings(i) : e->NomeColunaAPI();
            EXPECT_FALSE(field.isEmpty()) << "entry " << i << " gives no JSON field";
            EXPECT_FALSE(fields.contains(field)) << field.toStdString();
            fields.insert(field);
            if (key.isEmpty()) continue; // entries without a column: never looked up
            EXPECT_FALSE(keys.contains(key)) << key.toStdString();
            keys.insert(key);
        }
    }
}

TEST_F(FieldMaps, DuplicateEmptyKeysStayInOrderAndTheFirstIsFound) {
    int empty = 0;
    for (int i = 0; i < ListaCamposTitulo->Count(); ++i) empty += ListaCamposTitulo->Strings(i).isEmpty();
    EXPECT_EQ(empty, 26);
    const int first = ListaCamposTitulo->IndexOf(QString());
    ASSERT_GE(first, 0);
    EXPECT_EQ(ListaCamposTitulo->Objects(first)->NomeColunaAPI(), QStringLiteral("TituloCodDesconto"));
    EXPECT_EQ(
        ListaCamposTitulo->Objects(ListaCamposTitulo->IndexOf(QStringLiteral("COMPLEMENTO_CEDENTE")))->NomeColunaAPI(),
        QStringLiteral("SacadoEnderecoComplemento"));
}

TEST(FieldMapsLifecycle, BuiltOnceAndFreedByTheFinalizationThatBringsTheCounterBack) {
    InicializaUDeDadosParaJSON();
    ListaCampos* built = ListaCamposTitulo;
    InicializaUDeDadosParaJSON(); // entered again: nothing rebuilt
    EXPECT_EQ(ListaCamposTitulo, built);
    EXPECT_EQ(contadorUDeDadosParaJSON(), 2);
    FinalizaUDeDadosParaJSON();
    EXPECT_EQ(ListaCamposTitulo, built);
    FinalizaUDeDadosParaJSON();
    EXPECT_EQ(contadorUDeDadosParaJSON(), 0);
    for (ListaCampos* lista :
         {ListaCamposTitulo, ListaCamposImpressao, ListaCamposCedente, ListaCamposConta, ListaCamposConvenio})
        EXPECT_EQ(lista, nullptr);
    FinalizaUDeDadosParaJSON(); // one too many does nothing
    EXPECT_EQ(contadorUDeDadosParaJSON(), 0);
}

} // namespace
} // namespace korva::jsonmaps
