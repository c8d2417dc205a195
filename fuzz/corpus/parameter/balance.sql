select z.*
      ,nvl(z.peso,0) - nvl(z.produzido,0)- nvl(expedido,0) aproduzir
  from (
select t.codigo_produto
      ,t.descricao
      ,t.sif
      ,t.id_recepcao_produto
      ,t.id_recepcao_item_rastreado
      ,t.tipo_certificado
      ,t.certificado_sanitario
      ,t.data_producao
      ,nvl(sum(t.peso),0) recebido
      ,nvl(sum(t.expedido),0) expedido
      ,nvl(sum(t.peso),0) peso
      ,nvl((select sum(ll.peso)
         from korva_pcp.lote_entrada ll
        where ll.id_item_recepcao_produto is null
          and ll.id_item_lote_devolucao is null
          and ll.id_rastreio_origem = t.id_recepcao_item_rastreado
          and ll.data_etiqueta <= :data_base),0)+
       nvl((select sum(lr.peso)
              from korva_pcp.lote_entrada lr
             where lr.id_rastreio_origem = t.id_recepcao_item_rastreado
               and lr.expedido = 1
               and lr.Id_Requisicao_Produto_Item is not null),0) produzido
  from (
select pr.codigo_produto
      ,pr.descricao
      ,nvl(ri.sif,f.sif) sif
      ,r.id_recepcao_produto
      ,nvl(ri.tipo , r.tipo_certificado ) tipo_certificado
      ,nvl(ri.documento, r.certificado_sanitario ) certificado_sanitario
      ,NVL(RI.DATA_ABATE,L.DATA_IMPRESSA) data_producao
      ,l.numero_caixa
      ,l.peso
      ,ri.id_recepcao_item_rastreado
      ,case when (l.expedido = 1) and l.Id_Requisicao_Produto_Item IS NULL AND  (L.DATA_MOVIMENTACAO_SAIDA <= :DATA_BASE) then l.peso else 0 end expedido
  from korva_pcp.lote_entrada l
      ,korva_ven.item_recepcao_produto irp
      ,korva_ven.recepcao_produto r
      ,korva_ven.produto pr
      ,korva_pcp.recepcao_item_rastreado ri
      ,korva_mat.fornecedor              f
 where f.id_entidade(+)  = r.id_entidade
   and ((:FILTRA_PRODUTOS = 1) AND (PR.CODIGO_PRODUTO IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1))
        OR  (:FILTRA_PRODUTOS = 0)
       )
   and pr.sequencial_produto = l.sequencial_produto
   AND ((:FILTRA_SIF = 1) AND (NVL(RI.SIF,F.SIF) IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 2))
        OR  (:FILTRA_SIF = 0)
       )
   and r.data_recepcao between :data_inicial and :data_final
  /*TIPO_DOC(I)*/   AND nvl(ri.tipo , r.tipo_certificado )      = :TIPO_DOC /*TIPO_DOC(F)*/
  /*NUMERO_DOC(I)*/ AND nvl(ri.documento, r.certificado_sanitario ) = :NUMERO_DOC /*NUMERO_DOC(F)*/
   and ri.id_recepcao_item_rastreado   = l.id_rastreio_origem
   and l.id_item_recepcao_produto      = irp.id_item_recepcao_produto
   and irp.id_recepcao_produto         = r.id_recepcao_produto
   and r.codigo_empresa                = :CODIGO_EMPRESA
   and r.Utiliza_Rastreabilidade_Abate = 1
   and nvl(ri.ignorar_recepcao,0) = 0
 group by pr.codigo_produto
         ,pr.descricao
         ,nvl(ri.sif,f.sif)
         ,r.id_recepcao_produto
         ,r.tipo_certificado
         ,r.certificado_sanitario
         ,NVL(RI.DATA_ABATE,L.DATA_IMPRESSA)
         ,ri.tipo
         ,ri.documento
         ,l.numero_caixa
         ,l.peso
         ,l.expedido
         ,L.DATA_MOVIMENTACAO_SAIDA
         ,ri.id_recepcao_item_rastreado
         ,l.Id_Requisicao_Produto_Item
   ) t
   group by t.codigo_produto
      ,t.descricao
      ,t.sif
      ,t.id_recepcao_produto
      ,t.id_recepcao_item_rastreado
      ,t.tipo_certificado
      ,t.certificado_sanitario
      ,t.data_producao
      ,t.id_recepcao_item_rastreado
)z


 order by z.codigo_produto
      ,z.descricao
      ,z.sif
      ,z.id_recepcao_produto
      ,z.tipo_certificado
      ,z.certificado_sanitario
      ,z.data_producao
