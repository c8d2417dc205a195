-- korva_fis: companies and accounting-posting inconsistencies.

CREATE TABLE korva_fis.empresa (
    codigo_empresa integer NOT NULL PRIMARY KEY,
    razao_social   varchar(200) NOT NULL,
    logotipo       bytea
);

-- Inconsistencies of a posting that failed, waiting to be reviewed, under the
-- database login that ran the posting.
CREATE TABLE korva_fis.inconsistencia_pendente (
    usuario        varchar(128) NOT NULL,
    codigo_empresa integer NOT NULL,
    data           timestamp(0) NOT NULL,
    chave          bigint,
    especie        varchar(40),
    documento      varchar(60),
    descricao_erro varchar(4000)
);
CREATE INDEX inconsistencia_pendente_usuario ON korva_fis.inconsistencia_pendente (upper(usuario));

-- Inconsistencies recorded for review (grava_inconsistencia fills it).
CREATE TABLE korva_fis.inconsistencia_contabilizacao (
    codigo_empresa integer NOT NULL,
    data           timestamp(0) NOT NULL,
    chave          bigint,
    especie        varchar(40),
    documento      varchar(60),
    descricao_erro varchar(4000),
    usuario        varchar(128)
);
CREATE INDEX inconsistencia_contabilizacao_usuario ON korva_fis.inconsistencia_contabilizacao (upper(usuario));

-- Several logins share the server: each sees, records and clears only its own
-- inconsistencies (the review window lists the table whole and clears it with
-- a DELETE without WHERE). The owner that created the database sees all.
ALTER TABLE korva_fis.inconsistencia_pendente ENABLE ROW LEVEL SECURITY;
CREATE POLICY por_login ON korva_fis.inconsistencia_pendente
    USING (upper(usuario) = upper(session_user::text));
ALTER TABLE korva_fis.inconsistencia_contabilizacao ENABLE ROW LEVEL SECURITY;
CREATE POLICY por_login ON korva_fis.inconsistencia_contabilizacao
    USING (upper(usuario) = upper(session_user::text));

-- grava_inconsistencia: records the pending inconsistencies of the login for
-- review, replacing what an earlier call recorded for it.
CREATE PROCEDURE korva_fis.pkg_inconsistencia_contabil__grava_inconsistencia()
LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM korva_fis.inconsistencia_contabilizacao WHERE upper(usuario) = upper(session_user::text);
    INSERT INTO korva_fis.inconsistencia_contabilizacao
           (codigo_empresa, data, chave, especie, documento, descricao_erro, usuario)
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro, usuario
      FROM korva_fis.inconsistencia_pendente
     WHERE upper(usuario) = upper(session_user::text)
     ORDER BY ctid;
END
$$;

-- zera_inconsistencia: the pending posting of the login is cleared.
CREATE PROCEDURE korva_fis.pkg_inconsistencia_contabil__zera_inconsistencia()
LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM korva_fis.inconsistencia_pendente WHERE upper(usuario) = upper(session_user::text);
END
$$;
