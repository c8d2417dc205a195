// The five field maps built by the unit's initialization, entry by entry in
// insertion order, and their release by the finalization.
#include "jsonmaps/udedados_para_json.h"

#include <gtest/gtest.h>

namespace korva::jsonmaps {
namespace {

// "key|column|json field|type" for the maps keyed by column (key = column),
// "key|type" for the maps keyed by JSON field (column and field empty).
QStringList describe(const ListaCampos& lista, bool keyedByColumn) {
    QStringList lines;
    for (int i = 0; i < lista.Count(); ++i) {
        const TDeDadosParaJSON* e = lista.Objects(i);
        if (keyedByColumn) {
            EXPECT_EQ(lista.Strings(i), e->NomeColunaDataSet()) << "the key is the column, at " << i;
            lines.append(QStringLiteral("%1|%2|%3")
                             .arg(e->NomeColunaDataSet(), e->NomeColunaAPI(), nomeDoTipo(e->TipoDoCampoJSON())));
        } else {
            EXPECT_TRUE(e->NomeColunaDataSet().isEmpty() && e->NomeColunaAPI().isEmpty())
                << lista.Strings(i).toStdString();
            lines.append(QStringLiteral("%1|%2").arg(lista.Strings(i), nomeDoTipo(e->TipoDoCampoJSON())));
        }
    }
    return lines;
}

class FieldMaps : public ::testing::Test {
protected:
    void SetUp() override { InicializaUDeDadosParaJSON(); }
    void TearDown() override { FinalizaUDeDadosParaJSON(); }
};

TEST_F(FieldMaps, EveryListHoldsItsEntriesInInsertionOrder) {
    const QStringList titulo = {
        "LOCAL_PAGAMENTO|TituloLocalPagamento|tpString",
        "CONTA_CORRENTE_DEFAULT|CedenteContaNumero|tpString",
        "DIGITO_CONTA_CORRENTE_DEFAULT|CedenteContaNumeroDV|tpString",
        "ID_ESPECIE_COBRANCA|CedenteConvenioNumero|tpString",
        "CODIGO_BANCO|CedenteContaCodigoBanco|tpString",
        "CNPJ_CLIENTE|SacadoCPFCNPJ|tpString",
        "EMAIL_FINANCEIRO|SacadoEmail|tpString",
        "ENDERECO_NUMERO_PLUGBOLETO|SacadoEnderecoNumero|tpString",
        "BAIRRO|SacadoEnderecoBairro|tpString",
        "CEP|SacadoEnderecoCep|tpString",
        "CIDADE|SacadoEnderecoCidade|tpString",
        "COMPLEMENTO_CEDENTE|SacadoEnderecoComplemento|tpString",
        "ENDERECO|SacadoEnderecoLogradouro|tpString",
        "SacadoEnderecoPais|SacadoEnderecoPais|tpString",
        "UF|SacadoEnderecoUf|tpString",
        "NOME_CLIENTE|SacadoNome|tpString",
        "SacadoTelefone|SacadoTelefone|tpString",
        "SacadoCelular|SacadoCelular|tpString",
        "DATA_EMISSAO|TituloDataEmissao|tpString",
        "DATA_VENCIMENTO|TituloDataVencimento|tpString",
        "NUMERO_TITULO_BANCO|TituloNossoNumero|tpString",
        "NUMERO_TITULO|TituloNumeroDocumento|tpString",
        "VALOR|TituloValor|tpMoney",
        "ACEITE_COBRANCA|TituloAceite|tpString",
        "TituloDocEspecie|TituloDocEspecie|tpString",
        "|TituloCodDesconto|tpString",
        "DATA_DESCONTO|TituloDataDesconto|tpString",
        "DESCONTO|TituloValorDescontoTaxa|tpString",
        "|TituloCodDesconto2|tpString",
        "|TituloDataDesconto2|tpString",
        "|TituloValorDescontoTaxa2|tpString",
        "|TituloCodigoJuros|tpString",
        "|TituloDataJuros|tpString",
        "|TituloValorJuros|tpString",
        "TituloCodigoMulta|TituloCodigoMulta|tpString",
        "TituloDataMulta|TituloDataMulta|tpString",
        "MULTA|TituloValorMultaTaxa|tpString",
        "TituloCodProtesto|TituloCodProtesto|tpString",
        "DIAS_PROTESTO|TituloPrazoProtesto|tpString",
        "|TituloCodBaixaDevolucao|tpString",
        "|TituloPrazoBaixa|tpString",
        "|TituloSacadorAvalista|tpString",
        "|TituloSacadorAvalistaEndereco|tpString",
        "|TituloSacadorAvalistaCidade|tpString",
        "|TituloSacadorAvalistaCEP|tpString",
        "|TituloSacadorAvalistaUF|tpString",
        "|TituloInscricaoSacadorAvalista|tpString",
        "|TituloEmissaoBoleto|tpString",
        "|TituloCategoria|tpString",
        "|TituloPostagemBoleto|tpString",
        "|TituloCodEmissaoBloqueto|tpString",
        "|TituloOutrosAcrescimos|tpString",
        "|TituloInformacoesAdicionais|tpString",
        "|TituloInstrucoes|tpString",
        "|TituloParcela|tpString",
        "|TituloVariacaoCarteira|tpString",
        "|TituloCodigoReferencia|tpString",
        "|TituloTipoCobranca|tpString",
    };
    const QStringList impressao = {
        "TIPO_IMPRESSAO_PLUGBOLETO|TipoImpressao|tpInteger",
    };
    const QStringList cedente = {
        "CedenteRazaoSocial|tpString",        "CedenteNomeFantasia|tpString",   "CedenteCPFCNPJ|tpString",
        "CedenteEnderecoLogradouro|tpString", "CedenteEnderecoNumero|tpString", "CedenteEnderecoComplemento|tpString",
        "CedenteEnderecoBairro|tpString",     "CedenteEnderecoCEP|tpString",    "CedenteEnderecoCidadeIBGE|tpString",
        "CedenteTelefone|tpString",           "CedenteEmail|tpString",
    };
    const QStringList conta = {
        "ContaCodigoBanco|tpString",        "ContaAgencia|tpString",
        "ContaAgenciaDV|tpString",          "ContaNumero|tpString",
        "ContaNumeroDV|tpString",           "ContaTipo|tpString",
        "ContaCodigoBeneficiario|tpString", "ContaCodigoEmpresa|tpString",
        "ContaValidacaoAtiva|tpBoolean",    "ContaImpressaoAtualizada|tpBoolean",
    };
    const QStringList convenio = {
        "ConvenioNumero|tpString",
        "ConvenioDescricao|tpString",
        "ConvenioCarteira|tpString",
        "ConvenioEspecie|tpString",
        "ConvenioPadraoCNAB|tpString",
        "ConvenioReiniciarDiariamente|tpBoolean",
        "ConvenioNumeroRemessa|tpString",
        "ConvenioUtilizaVan|tpBoolean",
        "Conta|tpInteger",
        "ConvenioDensidaDeRemessa|tpInteger",
        "ConvenioApiId|tpString",
        "ConvenioApiKey|tpString",
        "ConvenioApiSecret|tpString",
        "ConvenioEstacao|tpString",
        "ConvenioNossoNumeroBanco|tpBoolean",
    };
    ASSERT_NE(ListaCamposTitulo, nullptr);
    EXPECT_EQ(describe(*ListaCamposTitulo, true), titulo);
    EXPECT_EQ(describe(*ListaCamposImpressao, true), impressao);
    EXPECT_EQ(describe(*ListaCamposCedente, false), cedente);
    EXPECT_EQ(describe(*ListaCamposConta, false), conta);
    EXPECT_EQ(describe(*ListaCamposConvenio, false), convenio);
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
