-- korva.sqlite: session, permissions and roles of the host (the error texts
-- follow in korva.mensagem_erro.sql).
-- Tables are STRICT so that a value of the wrong kind raises an error.

-- Oracle's one-row table; the key and the check keep it at one row.
CREATE TABLE dual (
    dummy TEXT NOT NULL PRIMARY KEY CHECK (dummy = 'X')
) STRICT;
INSERT INTO dual (dummy) VALUES ('X');

-- The host's session-parameter rows (korva.korva_session) are private to
-- each connection: every connection creates its own when it connects.

-- Companies each database user may see (read by PERMISSAO_EMPRESA).
-- User names compare without case, as unquoted database user names do.
CREATE TABLE usuario_empresa (
    usuario        TEXT NOT NULL COLLATE NOCASE,
    codigo_empresa INTEGER NOT NULL,
    PRIMARY KEY (usuario, codigo_empresa)
) STRICT, WITHOUT ROWID;

-- Database roles enabled by SET ROLE ... IDENTIFIED BY. The password is kept
-- only as a salted PBKDF2-HMAC-SHA256 digest; a role without one cannot be
-- enabled by password.
CREATE TABLE papel (
    nome       TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    sal        BLOB,
    hash_senha BLOB,
    iteracoes  INTEGER,
    CHECK ((sal IS NULL) = (hash_senha IS NULL)),
    CHECK (hash_senha IS NULL OR iteracoes > 0)
) STRICT;
INSERT INTO papel (nome) VALUES ('KORVA_USER');
