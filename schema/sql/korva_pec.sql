-- korva_pec.sqlite: livestock producers.

CREATE TABLE pecuarista (
    id_pecuarista INTEGER NOT NULL PRIMARY KEY,
    id_entidade   INTEGER NOT NULL
) STRICT;
