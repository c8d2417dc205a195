-- korva_ven: entities, products and receiving orders.

CREATE TABLE korva_ven.entidade (
    id_entidade     integer NOT NULL PRIMARY KEY,
    codigo_entidade integer NOT NULL,
    nome            varchar(200) NOT NULL
);

CREATE TABLE korva_ven.produto (
    sequencial_produto integer NOT NULL PRIMARY KEY,
    codigo_produto     integer NOT NULL UNIQUE,
    descricao          varchar(200) NOT NULL
);

-- A receipt of raw material by a company.
CREATE TABLE korva_ven.recepcao_produto (
    id_recepcao_produto           bigint NOT NULL PRIMARY KEY,
    codigo_empresa                integer NOT NULL,
    id_entidade                   integer,
    id_pecuarista                 integer,
    data_recepcao                 timestamp(0) NOT NULL,
    numero_nota_entrada           bigint,
    tipo_certificado              varchar(20),
    certificado_sanitario         varchar(60),
    tipo_rastreabilidade          integer,
    utiliza_rastreabilidade_abate integer
);
-- The balance statement selects receiving orders by company and period.
CREATE INDEX recepcao_produto_empresa_data ON korva_ven.recepcao_produto (codigo_empresa, data_recepcao);

CREATE TABLE korva_ven.item_recepcao_produto (
    id_item_recepcao_produto bigint NOT NULL PRIMARY KEY,
    id_recepcao_produto      bigint NOT NULL,
    sequencial_produto       integer
);
CREATE INDEX item_recepcao_produto_recepcao ON korva_ven.item_recepcao_produto (id_recepcao_produto);
