#include "relatorio_saldo_produzir.h"

#include "statements.h"
#include "library/blocos_sql.h"
#include "library/clausula_in.h"
#include "platform/exception.h"
#include "platform/format_settings.h"
#include "platform/string_list.h"
#include "platform/ui/message_box.h"

namespace korva {

RelatorioSaldoProduzir::RelatorioSaldoProduzir(const QString& databaseName)
    : Q_RelatorioSaldoProduzir(databaseName), Q_Empresa(databaseName) {
    Q_RelatorioSaldoProduzir.setSql(textoRelatorioSaldoProduzir());
    // An NVL of two dates: the database cannot say what the expression holds.
    Q_RelatorioSaldoProduzir.defineField(QStringLiteral("DATA_PRODUCAO"), db::FieldKind::DateTime);
    Q_Empresa.setSql(textoEmpresa());
}

const QStringList& RelatorioSaldoProduzir::colunas() {
    static const QStringList nomes = {
        QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("DESCRICAO"), QStringLiteral("SIF"),
        QStringLiteral("ID_RECEPCAO_PRODUTO"), QStringLiteral("ID_RECEPCAO_ITEM_RASTREADO"),
        QStringLiteral("TIPO_CERTIFICADO"), QStringLiteral("CERTIFICADO_SANITARIO"), QStringLiteral("DATA_PRODUCAO"),
        QStringLiteral("RECEBIDO"), QStringLiteral("EXPEDIDO"), QStringLiteral("PESO"), QStringLiteral("PRODUZIDO"),
        QStringLiteral("APRODUZIR")};
    return nomes;
}

double RelatorioSaldoProduzir::preencheLista(int chave, const QString& texto, QString& cabecalho) {
    double filtra = 0;
    cabecalho.clear();
    // The lists go to the connection that runs the balance query: rows of
    // KORVA.CLAUSULA_IN are private to the connection that wrote them.
    const QString& database = Q_RelatorioSaldoProduzir.databaseName();
    LimpaClausulaIn(chave, database);
    if (texto.trimmed().isEmpty()) {
        cabecalho = QStringLiteral("<Todos>");
        return filtra;
    }
    const StringList linhas = StringList::fromText(texto);
    for (const QString& linha : linhas.lines()) {
        if (linha.trimmed().isEmpty()) continue;
        filtra = 1; // an invalid line still switches the filter on
        try {
            const double numero = strToFloat(linha, moduleFormatSettings());
            InsereClausulaIn(chave, Variant::fromDouble(numero), database);
            if (cabecalho.isEmpty()) cabecalho = linha;
            else cabecalho += QStringLiteral(", ") + linha.trimmed();
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception&) {
            showMessage(QStringLiteral("Campo Inválido: ") + linha, QStringLiteral("Atenção"), MessageIcon::Warning);
        }
    }
    return filtra;
}

void RelatorioSaldoProduzir::executa(const FiltroSaldoProduzir& filtro) {
    if (filtro.dataBase.days() <= 0) {
        showMessage(QStringLiteral("Data Base não Informada!"), QStringLiteral("Informação"), MessageIcon::Information);
        if (aoFaltarDataBase) aoFaltarDataBase();
        Abort();
    }
    if (filtro.dataFinal < filtro.dataInicial) {
        showMessage(QStringLiteral("Atenção! A Data Inicial não pode ser maior que a Data Final"),
                    QStringLiteral("Atenção"), MessageIcon::Warning);
        Abort();
    }

    vUtilizaFiltroProduto = preencheLista(1, filtro.produtos, cabecalhoProduto);
    vUtilizaFiltroSIF = preencheLista(2, filtro.sifs, cabecalhoSIF);

    const QStringList blocos = {QStringLiteral("TIPO_DOC"), QStringLiteral("NUMERO_DOC")};
    AlternaBlocosSQL(Q_RelatorioSaldoProduzir, blocos, false);
    Q_RelatorioSaldoProduzir.close();

    db::Query& q = Q_RelatorioSaldoProduzir;
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(filtro.codigoEmpresa);
    q.paramByName(QStringLiteral("DATA_BASE")).setAsDateTime(filtro.dataBase);
    q.paramByName(QStringLiteral("FILTRA_PRODUTOS")).setAsFloat(vUtilizaFiltroProduto);
    q.paramByName(QStringLiteral("FILTRA_SIF")).setAsFloat(vUtilizaFiltroSIF);
    if (!filtro.tipoDocumento.isEmpty()) {
        AlternaBlocosSQL(q, {QStringLiteral("TIPO_DOC")}, true);
        q.paramByName(QStringLiteral("TIPO_DOC")).setAsString(filtro.tipoDocumento);
    }
    const QString numero = filtro.numeroDocumento.trimmed();
    if (!numero.isEmpty()) {
        AlternaBlocosSQL(q, {QStringLiteral("NUMERO_DOC")}, true);
        q.paramByName(QStringLiteral("NUMERO_DOC")).setAsString(numero);
    }
    q.paramByName(QStringLiteral("data_inicial")).setAsDateTime(filtro.dataInicial);
    q.paramByName(QStringLiteral("data_final")).setAsDateTime(filtro.dataFinal);
    q.open();

    if (q.isEmpty()) {
        showMessage(QStringLiteral("Não há dados para a Impressão do Relatório! "), QStringLiteral("Informação"),
                    MessageIcon::Information);
        Abort();
    }
}

} // namespace korva
