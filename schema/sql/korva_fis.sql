-- korva_fis.sqlite: companies and accounting-posting inconsistencies.
-- Dates are text 'YYYY-MM-DD HH:MM:SS', always in full because they are
-- compared as text; each check round-trips the value through julianday(),
-- which refuses any other form and impossible days such as 30 February.

CREATE TABLE empresa (
    codigo_empresa INTEGER NOT NULL PRIMARY KEY,
    razao_social   TEXT NOT NULL,
    logotipo       BLOB
) STRICT;

-- Inconsistencies of a posting that failed, waiting to be reviewed; the host's
-- posting process writes them under the database user that ran the posting.
CREATE TABLE inconsistencia_pendente (
    usuario        TEXT NOT NULL COLLATE NOCASE,
    codigo_empresa INTEGER NOT NULL,
    data           TEXT NOT NULL CHECK (datetime(julianday(data)) IS data),
    chave          INTEGER,
    especie        TEXT,
    documento      TEXT,
    descricao_erro TEXT
) STRICT;
CREATE INDEX inconsistencia_pendente_usuario ON inconsistencia_pendente (usuario);

-- Inconsistencies recorded for review (grava_inconsistencia fills it).
CREATE TABLE inconsistencia_contabilizacao (
    codigo_empresa INTEGER NOT NULL,
    data           TEXT NOT NULL CHECK (datetime(julianday(data)) IS data),
    chave          INTEGER,
    especie        TEXT,
    documento      TEXT,
    descricao_erro TEXT,
    usuario        TEXT COLLATE NOCASE
) STRICT;
CREATE INDEX inconsistencia_contabilizacao_usuario ON inconsistencia_contabilizacao (usuario);
