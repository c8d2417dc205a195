-- korva_mat.sqlite: suppliers.

-- Supplier data of an entity: its inspection number (SIF) and the sanitary
-- authority that issued it; an entity without a row here has neither.
CREATE TABLE fornecedor (
    id_entidade      INTEGER NOT NULL PRIMARY KEY,
    sif              INTEGER,
    orgao_sanitario  TEXT
) STRICT;
