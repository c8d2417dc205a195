/*
 * Looks up a receiving order and checks whether a text can be an order number.
 * textoOrdemRecebimento holds the query. nomeFornecedorOrdem binds that query to a company code
 * and an order id and reads back one name. textoNumeroOrdem is a pure text check with no database
 * access.
 */
#include "ordem_recebimento.h"

#include "platform/db/query.h"

#include <QRegularExpression>

#include <limits>

namespace korva {

const QStringList& textoOrdemRecebimento() {
    // The rows are filtered by both :codigo_empresa and :id_recepcao_produto, so the two
    // parameters must be bound before the query is opened. The outer joins keep an order whose
    // entity, livestock keeper or supplier is missing; those columns then come back null.
    static const QStringList linhas = {
        QStringLiteral(" SELECT /*PRG #7179*/ e.nome, "),
        QStringLiteral("        ep.codigo_entidade Teste, "),
        QStringLiteral("        ep.codigo_entidade || ' - ' || ep.nome Pecuarista, "),
        QStringLiteral("        ep.nome Pecuarista_Grid, "),
        QStringLiteral("        p.tipo_certificado, "),
        QStringLiteral("        case when (f.sif is not null and f.orgao_sanitario is null) then  "),
        QStringLiteral("               'SIF'                                                                      "),
        QStringLiteral("         else                                                                               "),
        QStringLiteral("               f.orgao_sanitario                                                            "),
        QStringLiteral("         end orgao_sanitario ,                                                              "),
        QStringLiteral("        f.sif ,                                                                             "),
        QStringLiteral("        p.certificado_sanitario,                                                            "),
        QStringLiteral("        p.tipo_rastreabilidade,                                                             "),
        QStringLiteral("        (select max(1)                                                                      "),
        QStringLiteral("           from KORVA_PCP.RECEPCAO_ITEM_RASTREADO I                                         "),
        QStringLiteral("           WHERE I.ID_RECEPCAO_PRODUTO = P.ID_RECEPCAO_PRODUTO )  possui_rastreabilidade    "),
        QStringLiteral("   FROM korva_ven.recepcao_produto p "),
        QStringLiteral("       ,korva_ven.entidade e "),
        QStringLiteral("       ,korva_pec.pecuarista pec"),
        QStringLiteral("       ,korva_ven.entidade ep "),
        QStringLiteral("       ,korva_mat.fornecedor f  "),
        QStringLiteral("  WHERE p.id_entidade = e.id_entidade(+) "),
        QStringLiteral("    AND p.id_pecuarista = pec.id_pecuarista(+) "),
        QStringLiteral("    AND pec.id_entidade = ep.id_entidade(+) "),
        QStringLiteral("    AND f.id_entidade(+)  = e.id_entidade     "),
        QStringLiteral("    AND p.codigo_empresa = :codigo_empresa "),
        QStringLiteral("    AND p.id_recepcao_produto = :id_recepcao_produto "),
    };
    return linhas;
}

// Opens a new query on the named database for each call.
std::optional<QString> nomeFornecedorOrdem(const QString& databaseName, double codigoEmpresa, const QString& ordem) {
    db::Query q(databaseName);
    q.setSql(textoOrdemRecebimento());
    // The order is bound as the text given; textoNumeroOrdem can check that text beforehand.
    q.paramByName(QStringLiteral("id_recepcao_produto")).setAsString(ordem);
    q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(codigoEmpresa);
    q.open();
    // No row means no order with that id exists for that company.
    if (q.eof()) return std::nullopt;
    // Only the first row is read: the e.nome column, the name of the entity joined through the
    // order's id_entidade.
    return q.fieldByName(QStringLiteral("nome")).asString();
}

bool textoNumeroOrdem(const QString& texto) {
    // Digits only, with no sign or spaces, and from 1 to 19 of them. Leading zeros pass, so
    // "00123" is accepted, while an empty text or a 20-digit text is refused here.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,19}$"));
    if (!digitos.match(texto).hasMatch()) return false;
    bool ok = false;
    const qulonglong numero = texto.toULongLong(&ok);
    // A 19-digit text can still exceed the signed 64-bit range: "9223372036854775807" is accepted,
    // but "9999999999999999999" is refused.
    return ok && numero <= qulonglong(std::numeric_limits<qint64>::max());
}

} // namespace korva
