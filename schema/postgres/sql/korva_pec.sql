-- korva_pec: livestock producers.

CREATE TABLE korva_pec.pecuarista (
    id_pecuarista integer NOT NULL PRIMARY KEY,
    id_entidade   integer NOT NULL
);
