/*
 * Holds report R201's statements already written in the embedded engine's dialect, as raw-string
 * constants that tests run as they stand. Each is an inline namespace-scope QString, so every file
 * that includes this header shares one definition. Callers bind the positional ?N values
 * themselves. The receiving-order check and search take the company as ?1, unlike the balance
 * statement, where the company is ?6.
 */
#pragma once

#include <QString>

// Report R201's statements over the host's tables, translated by hand to the
// embedded engine's dialect ((+) as LEFT JOIN, nvl as coalesce, the filter
// list in temp). Parameters: ?1 base date, ?2 product filter on, ?3 SIF filter
// on, ?4 first and ?5 last receiving date, ?6 company.
namespace korva::schema::test {

// Three levels. The innermost gives one row per box, counting its weight as shipped only when it
// left with no requisition by ?1. The middle level sums these per product, SIF, order, tracked
// item, certificate and production date, and adds the produced weight from two subqueries on
// lote_entrada. The outer level computes aproduzir: with peso 100, produzido 30 and expedido 20 it
// gives 50. ?2 = 0 turns the product filter off, while ?2 = 1 keeps products listed in
// temp.CLAUSULA_IN under CHAVE 1. ?3 does the same for SIF under CHAVE 2.
inline const QString kBalanceStatement = QStringLiteral(R"sql(
select z.*
      ,coalesce(z.peso,0) - coalesce(z.produzido,0)- coalesce(expedido,0) aproduzir
  from (
select t.codigo_produto, t.descricao, t.sif, t.id_recepcao_produto, t.id_recepcao_item_rastreado
      ,t.tipo_certificado, t.certificado_sanitario, t.data_producao
      ,coalesce(sum(t.peso),0) recebido
      ,coalesce(sum(t.expedido),0) expedido
      ,coalesce(sum(t.peso),0) peso
      ,coalesce((select sum(ll.peso)
         from korva_pcp.lote_entrada ll
        where ll.id_item_recepcao_produto is null
          and ll.id_item_lote_devolucao is null
          and ll.id_rastreio_origem = t.id_recepcao_item_rastreado
          and ll.data_etiqueta <= ?1),0)+
       coalesce((select sum(lr.peso)
              from korva_pcp.lote_entrada lr
             where lr.id_rastreio_origem = t.id_recepcao_item_rastreado
               and lr.expedido = 1
               and lr.Id_Requisicao_Produto_Item is not null),0) produzido
  from (
select pr.codigo_produto, pr.descricao
      ,coalesce(ri.sif,f.sif) sif
      ,r.id_recepcao_produto
      ,coalesce(ri.tipo , r.tipo_certificado ) tipo_certificado
      ,coalesce(ri.documento, r.certificado_sanitario ) certificado_sanitario
      ,coalesce(RI.DATA_ABATE,L.DATA_IMPRESSA) data_producao
      ,l.numero_caixa, l.peso, ri.id_recepcao_item_rastreado
      ,case when (l.expedido = 1) and l.Id_Requisicao_Produto_Item IS NULL AND (L.DATA_MOVIMENTACAO_SAIDA <= ?1)
            then l.peso else 0 end expedido
  from korva_pcp.lote_entrada l
  join korva_ven.item_recepcao_produto irp on l.id_item_recepcao_produto = irp.id_item_recepcao_produto
  join korva_ven.recepcao_produto r on irp.id_recepcao_produto = r.id_recepcao_produto
  left join korva_mat.fornecedor f on f.id_entidade = r.id_entidade
  join korva_ven.produto pr on pr.sequencial_produto = l.sequencial_produto
  join korva_pcp.recepcao_item_rastreado ri on ri.id_recepcao_item_rastreado = l.id_rastreio_origem
 where ((?2 = 1) AND (PR.CODIGO_PRODUTO IN (SELECT NUMERO FROM temp.CLAUSULA_IN WHERE CHAVE = 1)) OR (?2 = 0))
   AND ((?3 = 1) AND (coalesce(RI.SIF,F.SIF) IN (SELECT NUMERO FROM temp.CLAUSULA_IN WHERE CHAVE = 2)) OR (?3 = 0))
   and r.data_recepcao between ?4 and ?5
   and r.codigo_empresa = ?6
   and r.Utiliza_Rastreabilidade_Abate = 1
   and coalesce(ri.ignorar_recepcao,0) = 0
 group by pr.codigo_produto, pr.descricao, coalesce(ri.sif,f.sif), r.id_recepcao_produto, r.tipo_certificado
         ,r.certificado_sanitario, coalesce(RI.DATA_ABATE,L.DATA_IMPRESSA), ri.tipo, ri.documento, l.numero_caixa
         ,l.peso, l.expedido, L.DATA_MOVIMENTACAO_SAIDA, ri.id_recepcao_item_rastreado, l.Id_Requisicao_Produto_Item
   ) t
   group by t.codigo_produto, t.descricao, t.sif, t.id_recepcao_produto, t.id_recepcao_item_rastreado
      ,t.tipo_certificado, t.certificado_sanitario, t.data_producao
)z
 order by z.codigo_produto NULLS LAST, z.descricao NULLS LAST, z.sif NULLS LAST, z.id_recepcao_produto NULLS LAST
      ,z.tipo_certificado NULLS LAST, z.certificado_sanitario NULLS LAST, z.data_producao NULLS LAST
)sql");

// The receiving-order check of the filter window (?1 company, ?2 order).
inline const QString kReceivingOrderCheck = QStringLiteral(R"sql(
SELECT e.nome, ep.codigo_entidade Teste, ep.codigo_entidade || ' - ' || ep.nome Pecuarista,
       ep.nome Pecuarista_Grid, p.tipo_certificado,
       case when (f.sif is not null and f.orgao_sanitario is null) then 'SIF' else f.orgao_sanitario end orgao_sanitario,
       f.sif, p.certificado_sanitario, p.tipo_rastreabilidade,
       (select max(1) from KORVA_PCP.RECEPCAO_ITEM_RASTREADO I
         WHERE I.ID_RECEPCAO_PRODUTO = P.ID_RECEPCAO_PRODUTO) possui_rastreabilidade
  FROM korva_ven.recepcao_produto p
  LEFT JOIN korva_ven.entidade e ON p.id_entidade = e.id_entidade
  LEFT JOIN korva_pec.pecuarista pec ON p.id_pecuarista = pec.id_pecuarista
  LEFT JOIN korva_ven.entidade ep ON pec.id_entidade = ep.id_entidade
  LEFT JOIN korva_mat.fornecedor f ON f.id_entidade = e.id_entidade
 WHERE p.codigo_empresa = ?1 AND p.id_recepcao_produto = ?2
)sql");

// The receiving-order search of the filter window (?1 company).
inline const QString kReceivingOrderSearch = QStringLiteral(R"sql(
SELECT p.id_recepcao_produto "Recepção Produto", p.id_entidade "Fornecedor", e.nome "Razão Social",
       p.data_recepcao "Data Recepção", p.numero_nota_entrada "Nota Entrada",
       ep.codigo_entidade "Código Pecuarista", ep.nome "Pecuarista",
       case when (f.sif is not null and f.orgao_sanitario is null) then 'SIF' else f.orgao_sanitario end
         || ' - ' || f.sif "Orgão Sanitário",
       case when p.tipo_certificado is not null then p.tipo_certificado || ' - ' || p.certificado_sanitario
            else p.certificado_sanitario end "Certificado"
  FROM korva_ven.recepcao_produto p
  LEFT JOIN korva_ven.entidade e ON p.id_entidade = e.id_entidade
  LEFT JOIN korva_pec.pecuarista pec ON p.id_pecuarista = pec.id_pecuarista
  LEFT JOIN korva_ven.entidade ep ON pec.id_entidade = ep.id_entidade
  LEFT JOIN korva_mat.fornecedor f ON e.id_entidade = f.id_entidade
 WHERE p.codigo_empresa = ?1
 ORDER BY p.id_recepcao_produto DESC
)sql");

// The company selector.
inline const QString kCompanySelector =
    QStringLiteral("select codigo_empresa, razao_social from korva_fis.empresa"
                   " where korva__permissao_empresa(EMPRESA.CODIGO_EMPRESA)=1 order by empresa.razao_social");

} // namespace korva::schema::test
