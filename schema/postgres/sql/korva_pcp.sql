-- korva_pcp: traceability of received items and labelled boxes.

-- Traceability record under a receiving order; its own SIF, document and
-- slaughter date override those of the receiving order and supplier.
CREATE TABLE korva_pcp.recepcao_item_rastreado (
    id_recepcao_item_rastreado bigint NOT NULL PRIMARY KEY,
    id_recepcao_produto        bigint NOT NULL,
    sif                        integer,
    tipo                       varchar(20),
    documento                  varchar(60),
    data_abate                 timestamp(0),
    ignorar_recepcao           integer CHECK (ignorar_recepcao IN (0, 1))
);
CREATE INDEX recepcao_item_rastreado_recepcao ON korva_pcp.recepcao_item_rastreado (id_recepcao_produto);

-- One labelled box. Received boxes point to their receiving item; boxes made
-- in the plant do not; boxes of a return point to the return's item.
CREATE TABLE korva_pcp.lote_entrada (
    id_lote_entrada             bigint NOT NULL PRIMARY KEY,
    sequencial_produto          integer NOT NULL,
    numero_caixa                bigint NOT NULL,
    peso                        double precision NOT NULL,
    id_rastreio_origem          bigint,
    id_item_recepcao_produto    bigint,
    id_item_lote_devolucao      bigint,
    expedido                    integer NOT NULL DEFAULT 0 CHECK (expedido IN (0, 1)),
    id_requisicao_produto_item  bigint,
    data_movimentacao_saida     timestamp(0),
    data_etiqueta               timestamp(0),
    data_impressa               timestamp(0)
);
-- The balance statement reaches boxes from their receiving item and sums the
-- produced and requisitioned boxes of a tracked item.
CREATE INDEX lote_entrada_item_recepcao ON korva_pcp.lote_entrada (id_item_recepcao_produto);
CREATE INDEX lote_entrada_rastreio_origem ON korva_pcp.lote_entrada
    (id_rastreio_origem, id_item_recepcao_produto, id_item_lote_devolucao, data_etiqueta, peso);
CREATE INDEX lote_entrada_rastreio_requisicao ON korva_pcp.lote_entrada
    (id_rastreio_origem, expedido, id_requisicao_produto_item, peso);
