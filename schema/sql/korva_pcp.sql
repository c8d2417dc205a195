-- korva_pcp.sqlite: traceability of received items and labelled boxes.
-- Dates are text 'YYYY-MM-DD HH:MM:SS', always in full because they are
-- compared as text; each check round-trips the value through julianday(),
-- which refuses any other form and impossible days such as 30 February.

-- Traceability record under a receiving order; its own SIF, document and
-- slaughter date override those of the receiving order and supplier.
CREATE TABLE recepcao_item_rastreado (
    id_recepcao_item_rastreado INTEGER NOT NULL PRIMARY KEY,
    id_recepcao_produto        INTEGER NOT NULL,
    sif                        INTEGER,
    tipo                       TEXT,
    documento                  TEXT,
    data_abate                 TEXT CHECK (datetime(julianday(data_abate)) IS data_abate),
    ignorar_recepcao           INTEGER CHECK (ignorar_recepcao IN (0, 1))
) STRICT;
CREATE INDEX recepcao_item_rastreado_recepcao ON recepcao_item_rastreado (id_recepcao_produto);

-- One labelled box. Received boxes point to their receiving item; boxes made
-- in the plant do not; boxes of a return point to the return's item.
CREATE TABLE lote_entrada (
    id_lote_entrada             INTEGER NOT NULL PRIMARY KEY,
    sequencial_produto          INTEGER NOT NULL,
    numero_caixa                INTEGER NOT NULL,
    peso                        REAL NOT NULL,
    id_rastreio_origem          INTEGER,
    id_item_recepcao_produto    INTEGER,
    id_item_lote_devolucao      INTEGER,
    expedido                    INTEGER NOT NULL DEFAULT 0 CHECK (expedido IN (0, 1)),
    id_requisicao_produto_item  INTEGER,
    data_movimentacao_saida     TEXT CHECK (datetime(julianday(data_movimentacao_saida)) IS data_movimentacao_saida),
    data_etiqueta               TEXT CHECK (datetime(julianday(data_etiqueta)) IS data_etiqueta),
    data_impressa               TEXT CHECK (datetime(julianday(data_impressa)) IS data_impressa)
) STRICT;
-- The balance statement reaches boxes from their receiving item and sums the
-- produced and requisitioned boxes of a tracked item; both subqueries read
-- only indexed columns.
CREATE INDEX lote_entrada_item_recepcao ON lote_entrada (id_item_recepcao_produto);
CREATE INDEX lote_entrada_rastreio_origem ON lote_entrada
    (id_rastreio_origem, id_item_recepcao_produto, id_item_lote_devolucao, data_etiqueta, peso);
CREATE INDEX lote_entrada_rastreio_requisicao ON lote_entrada
    (id_rastreio_origem, expedido, id_requisicao_produto_item, peso);
