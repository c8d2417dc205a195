-- korva.sqlite: session, permissions, role and error texts of the host.
-- Tables are STRICT so that a value of the wrong kind raises an error.

-- Oracle's one-row table; the key and the check keep it at one row.
CREATE TABLE dual (
    dummy TEXT NOT NULL PRIMARY KEY CHECK (dummy = 'X')
) STRICT;
INSERT INTO dual (dummy) VALUES ('X');

-- Session-parameter rows the host writes before handing over its connection.
CREATE TABLE korva_session (
    name    TEXT NOT NULL,
    n_value REAL,
    c_value TEXT
) STRICT;
CREATE INDEX korva_session_name ON korva_session (name);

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

-- User texts for raw error messages: the first pattern (LIKE, in "ordem")
-- that matches the raw message gives the text; no match keeps the message.
CREATE TABLE mensagem_erro (
    ordem    INTEGER NOT NULL PRIMARY KEY,
    padrao   TEXT NOT NULL,
    mensagem TEXT NOT NULL
) STRICT;
INSERT INTO mensagem_erro (ordem, padrao, mensagem) VALUES
    (10,  '%UNIQUE constraint failed%',      'Registro já cadastrado. Verifique os dados informados.'),
    (11,  '%ORA-00001%',                     'Registro já cadastrado. Verifique os dados informados.'),
    (20,  '%FOREIGN KEY constraint failed%', 'Registro relacionado a outro cadastro inexistente ou em uso.'),
    (21,  '%ORA-02291%',                     'Registro relacionado a outro cadastro inexistente.'),
    (22,  '%ORA-02292%',                     'Registro em uso por outro cadastro; não pode ser excluído.'),
    (30,  '%NOT NULL constraint failed%',    'Campo obrigatório não informado.'),
    (31,  '%ORA-01400%',                     'Campo obrigatório não informado.'),
    (40,  '%CHECK constraint failed%',       'Valor fora do formato ou da faixa permitida.'),
    (50,  '%cannot store % value in % column%', 'Tipo de dado inválido para o campo.'),
    (60,  '%invalid number%',                'Número inválido.'),
    (61,  '%ORA-01722%',                     'Número inválido.'),
    (70,  '%invalid date%',                  'Data inválida.'),
    (80,  '%password for role%',             'Senha do papel de acesso inválida ou não configurada.'),
    (81,  '%does not exist as a role%',      'Papel de acesso inexistente.'),
    (90,  '%database is locked%',            'Banco de dados ocupado por outro usuário. Tente novamente.'),
    (91,  '%ORA-00054%',                     'Registro bloqueado por outro usuário. Tente novamente.');
