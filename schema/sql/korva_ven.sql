-- korva_ven.sqlite: entities, products and receiving orders.
-- Dates are text 'YYYY-MM-DD HH:MM:SS', always in full because they are
-- compared as text; each check round-trips the value through julianday(),
-- which refuses any other form and impossible days such as 30 February.

CREATE TABLE entidade (
    id_entidade     INTEGER NOT NULL PRIMARY KEY,
    codigo_entidade INTEGER NOT NULL,
    nome            TEXT NOT NULL
) STRICT;

CREATE TABLE produto (
    sequencial_produto INTEGER NOT NULL PRIMARY KEY,
    codigo_produto     INTEGER NOT NULL UNIQUE,
    descricao          TEXT NOT NULL
) STRICT;

-- A receipt of raw material by a company.
CREATE TABLE recepcao_produto (
    id_recepcao_produto           INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa                INTEGER NOT NULL,
    id_entidade                   INTEGER,
    id_pecuarista                 INTEGER,
    data_recepcao                 TEXT NOT NULL CHECK (datetime(julianday(data_recepcao)) IS data_recepcao),
    numero_nota_entrada           INTEGER,
    tipo_certificado              TEXT,
    certificado_sanitario         TEXT,
    tipo_rastreabilidade          INTEGER,
    utiliza_rastreabilidade_abate INTEGER
) STRICT;
-- The balance statement selects receiving orders by company and period.
CREATE INDEX recepcao_produto_empresa_data ON recepcao_produto (codigo_empresa, data_recepcao);

CREATE TABLE item_recepcao_produto (
    id_item_recepcao_produto INTEGER NOT NULL PRIMARY KEY,
    id_recepcao_produto      INTEGER NOT NULL,
    sequencial_produto       INTEGER
) STRICT;
CREATE INDEX item_recepcao_produto_recepcao ON item_recepcao_produto (id_recepcao_produto);
