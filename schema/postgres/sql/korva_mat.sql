-- korva_mat: suppliers.

-- Supplier data of an entity: its inspection number (SIF) and the sanitary
-- authority that issued it.
CREATE TABLE korva_mat.fornecedor (
    id_entidade      integer NOT NULL PRIMARY KEY,
    sif              integer,
    orgao_sanitario  varchar(60)
);
