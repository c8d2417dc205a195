/*
 * Runs report R201's balance query from a filter value and turns that filter into heading texts.
 * executa checks the dates first, refills the product and SIF lists through preencheLista, and
 * resets the optional blocks so that only the filled filters are switched on. It then binds every
 * parameter and opens the query; each failed check warns through avisos_ and then calls Abort.
 * preencheLista leaves the vUtilizaFiltro values and the two heading strings on the object, and
 * legendas copies those strings later, so legendas must follow executa on the same object.
 * empresaOferecida and fornecedorOrdem supply the company and supplier texts that the captions
 * take.
 */
#include "relatorio_saldo_produzir.h"

#include "forma_saldo_produzir.h"
#include "ordem_recebimento.h"
#include "statements.h"
#include "library/blocos_sql.h"
#include "library/clausula_in.h"
#include "platform/exception.h"
#include "platform/format_settings.h"
#include "platform/string_list.h"

namespace korva {

RelatorioSaldoProduzir::RelatorioSaldoProduzir(AvisosSaldoProduzir& avisos, const QString& databaseName)
    : Q_RelatorioSaldoProduzir(databaseName), Q_Empresa(databaseName), avisos_(avisos) {
    // The connections run the balance statement in its faster, equivalent shape.
    registraFormaRelatorioSaldoProduzir();
    // setSql takes the static statement lines from statements.cpp; Q_Empresa gets its text the
    // same way below.
    Q_RelatorioSaldoProduzir.setSql(textoRelatorioSaldoProduzir());
    // An NVL of two dates: the database cannot say what the expression holds.
    Q_RelatorioSaldoProduzir.defineField(QStringLiteral("DATA_PRODUCAO"), db::FieldKind::DateTime);
    Q_Empresa.setSql(textoEmpresa());
}

const QStringList& RelatorioSaldoProduzir::colunas() {
    static const QStringList nomes = {QStringLiteral("CODIGO_PRODUTO"),
                                      QStringLiteral("DESCRICAO"),
                                      QStringLiteral("SIF"),
                                      QStringLiteral("ID_RECEPCAO_PRODUTO"),
                                      QStringLiteral("ID_RECEPCAO_ITEM_RASTREADO"),
                                      QStringLiteral("TIPO_CERTIFICADO"),
                                      QStringLiteral("CERTIFICADO_SANITARIO"),
                                      QStringLiteral("DATA_PRODUCAO"),
                                      QStringLiteral("RECEBIDO"),
                                      QStringLiteral("EXPEDIDO"),
                                      QStringLiteral("PESO"),
                                      QStringLiteral("PRODUZIDO"),
                                      QStringLiteral("APRODUZIR")};
    return nomes;
}

// Returns a double rather than a bool because the value is bound straight into :FILTRA_PRODUTOS or
// :FILTRA_SIF, which the statement compares with 1 and 0.
double RelatorioSaldoProduzir::preencheLista(int chave, const QString& texto, QString& cabecalho) {
    double filtra = 0;
    cabecalho.clear();
    // The lists go to the connection that runs the balance query: rows of
    // KORVA.CLAUSULA_IN are private to the connection that wrote them.
    const QString& database = Q_RelatorioSaldoProduzir.databaseName();
    // The key is emptied even when the text is blank, so codes from a previous run never stay in
    // the list.
    LimpaClausulaIn(chave, database);
    if (texto.trimmed().isEmpty()) {
        cabecalho = QStringLiteral("<Todos>");
        return filtra;
    }
    // Example: the lines "10", "abc" and "20" insert 10 and 20, warn about "abc", build the
    // heading "10, 20" and return 1.
    const StringList linhas = StringList::fromText(texto);
    for (const QString& linha : linhas.lines()) {
        if (linha.trimmed().isEmpty()) continue;
        filtra = 1; // an invalid line still switches the filter on
        // Only a line that is not a number is warned about and left out. A
        // database error ends the run: going on would print a report that
        // lacks what the list was meant to hold.
        double numero = 0;
        try {
            // The line is read as a number under the module's format settings, so those settings
            // decide which decimal separator converts; any failure raises EConvertError.
            numero = strToFloat(linha, moduleFormatSettings());
        } catch (const EConvertError&) {
            avisos_.avisa(TipoAviso::Atencao, QStringLiteral("Campo Inválido: ") + linha);
            continue;
        }
        // The parsed value is stored under key chave, with 1 for products and 2 for SIFs, as the
        // statement's two IN subqueries read them.
        InsereClausulaIn(chave, Variant::fromDouble(numero), database);
        if (cabecalho.isEmpty())
            cabecalho = linha;
        else
            cabecalho += QStringLiteral(", ") + linha.trimmed();
    }
    // When every non-blank line was invalid, the result is 1 with an empty list and an empty
    // heading. The IN over an empty key then matches no row, so executa ends with "Não há dados".
    return filtra;
}

void RelatorioSaldoProduzir::executa(const FiltroSaldoProduzir& filtro) {
    // Both date checks run before any list is written, so a rejected run leaves the CLAUSULA_IN
    // rows untouched. A base date of zero or fewer days counts as not entered.
    if (filtro.dataBase.days() <= 0) {
        avisos_.avisa(TipoAviso::Informacao, QStringLiteral("Data Base não Informada!"));
        if (aoFaltarDataBase) aoFaltarDataBase();
        Abort();
    }
    // Equal dates pass; the statement's between includes both ends.
    if (filtro.dataFinal < filtro.dataInicial) {
        avisos_.avisa(TipoAviso::Atencao,
                      QStringLiteral("Atenção! A Data Inicial não pode ser maior que a Data Final"));
        Abort();
    }

    vUtilizaFiltroProduto = preencheLista(1, filtro.produtos, cabecalhoProduto);
    vUtilizaFiltroSIF = preencheLista(2, filtro.sifs, cabecalhoSIF);

    // Every optional block is switched off first and then only the filled filters switch theirs
    // on. This keeps a block from an earlier run on the same query from staying active. The query
    // is closed so that the open below runs the rewritten text with fresh parameters.
    AlternaBlocosSQL(Q_RelatorioSaldoProduzir, blocosRelatorioSaldoProduzir(), false);
    Q_RelatorioSaldoProduzir.close();

    db::Query& q = Q_RelatorioSaldoProduzir;
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(filtro.codigoEmpresa);
    q.paramByName(QStringLiteral("DATA_BASE")).setAsDateTime(filtro.dataBase);
    q.paramByName(QStringLiteral("FILTRA_PRODUTOS")).setAsFloat(vUtilizaFiltroProduto);
    q.paramByName(QStringLiteral("FILTRA_SIF")).setAsFloat(vUtilizaFiltroSIF);
    // An empty type means every type, which is the empty item at index 0 of tiposDocumento.
    if (!filtro.tipoDocumento.isEmpty()) {
        AlternaBlocosSQL(q, {QStringLiteral("TIPO_DOC")}, true);
        q.paramByName(QStringLiteral("TIPO_DOC")).setAsString(filtro.tipoDocumento);
    }
    // A number made only of blanks leaves its block off.
    const QString numero = filtro.numeroDocumento.trimmed();
    if (!numero.isEmpty()) {
        AlternaBlocosSQL(q, {QStringLiteral("NUMERO_DOC")}, true);
        q.paramByName(QStringLiteral("NUMERO_DOC")).setAsString(numero);
    }
    // The order travels as text, as the receiving-order check compares it.
    if (filtro.ordemRecebimento != QLatin1String("0")) {
        AlternaBlocosSQL(q, {QStringLiteral("ORDEM_RECEBIMENTO")}, true);
        q.paramByName(QStringLiteral("ORDEM_RECEBIMENTO")).setAsString(filtro.ordemRecebimento);
    }
    // Only the exact text "0" skips the order block. Blank text or " 0" switches it on.
    q.paramByName(QStringLiteral("data_inicial")).setAsDateTime(filtro.dataInicial);
    q.paramByName(QStringLiteral("data_final")).setAsDateTime(filtro.dataFinal);
    q.open();

    // An empty result still ends the run, so legendas and printing only ever see a non-empty
    // query.
    if (q.isEmpty()) {
        avisos_.avisa(TipoAviso::Informacao, QStringLiteral("Não há dados para a Impressão do Relatório! "));
        Abort();
    }
}

// Reopened on every call so that it reflects the current permissions. Codes are compared as
// doubles row by row and the first match wins. The returned text is the statement's computed
// "(code) name", not the bare name.
std::optional<QString> RelatorioSaldoProduzir::empresaOferecida(double codigo) {
    Q_Empresa.close();
    Q_Empresa.open();
    for (Q_Empresa.first(); !Q_Empresa.eof(); Q_Empresa.next())
        if (Q_Empresa.fieldByName(QStringLiteral("codigo_empresa")).asFloat() == codigo)
            return Q_Empresa.fieldByName(QStringLiteral("razao_social")).asString();
    return std::nullopt;
}

// "0" returns without touching the database; any other text goes to the check on the balance
// query's connection.
std::optional<QString> RelatorioSaldoProduzir::fornecedorOrdem(const FiltroSaldoProduzir& filtro) const {
    if (filtro.ordemRecebimento == QLatin1String("0")) return std::nullopt;
    return nomeFornecedorOrdem(Q_RelatorioSaldoProduzir.databaseName(), filtro.codigoEmpresa, filtro.ordemRecebimento);
}

// Index 0 is a null QString, so legendas maps an empty type to -1 itself instead of using indexOf.
const QStringList& RelatorioSaldoProduzir::tiposDocumento() {
    static const QStringList tipos = {QString(), QStringLiteral("NF"), QStringLiteral("CSN"), QStringLiteral("GT"),
                                      QStringLiteral("DCPOA")};
    return tipos;
}

RelatorioSaldoProduzirCaptions RelatorioSaldoProduzir::legendas(const FiltroSaldoProduzir& filtro,
                                                                const QString& empresa,
                                                                const QString& fornecedor) const {
    // The window's date edits show dates as the module's short date format,
    // which the module fixes at load.
    const FormatSettings& fs = moduleFormatSettings();
    // The fixed pattern gives day and month as two digits each, e.g. day 5 of month 3 becomes
    // "05/03/" followed by the year.
    const auto data = [&fs](const DateTime& d) { return formatDateTime(QStringLiteral("dd/mm/yyyy"), d, fs); };
    RelatorioSaldoProduzirCaptions c;
    c.empresa = empresa;
    c.dataInicial = data(filtro.dataInicial);
    c.dataFinal = data(filtro.dataFinal);
    c.dataBase = data(filtro.dataBase);
    c.cabecalhoProduto = cabecalhoProduto;
    c.cabecalhoSIF = cabecalhoSIF;
    c.tipoDocumentoIndice = filtro.tipoDocumento.isEmpty() ? -1 : int(tiposDocumento().indexOf(filtro.tipoDocumento));
    c.tipoDocumentoTexto = filtro.tipoDocumento;
    c.numeroDocumento = filtro.numeroDocumento;
    c.ordemRecebimento = filtro.ordemRecebimento;
    c.ordemRecebimentoFornecedor = fornecedor;
    c.subtotais = filtro.subtotais;
    return c;
}

} // namespace korva
