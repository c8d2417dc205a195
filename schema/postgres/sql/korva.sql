-- korva: session, permissions, role and error texts of the host, with the
-- routines of its packages. Package routines are named package__routine.

-- Oracle's one-row table.
CREATE TABLE korva.dual (
    dummy varchar(1) NOT NULL PRIMARY KEY CHECK (dummy = 'X')
);
INSERT INTO korva.dual (dummy) VALUES ('X');

-- The host's session-parameter rows (korva.korva_session) and the filter lists
-- (korva.clausula_in) are private to each connection, which keeps their rows
-- itself: the server holds no table for them.

-- Companies each database login may see (read by PERMISSAO_EMPRESA); logins
-- compare without case, as unquoted user names do.
CREATE TABLE korva.usuario_empresa (
    usuario        varchar(128) NOT NULL,
    codigo_empresa integer NOT NULL,
    PRIMARY KEY (usuario, codigo_empresa)
);
CREATE INDEX usuario_empresa_upper ON korva.usuario_empresa (upper(usuario), codigo_empresa);

-- Roles of the embedded engine; on the server SET ROLE enables real roles
-- and this table stays empty of digests (kept so both engines hold the same tables).
CREATE TABLE korva.papel (
    nome       varchar(128) NOT NULL PRIMARY KEY,
    sal        bytea,
    hash_senha bytea,
    iteracoes  integer
);
INSERT INTO korva.papel (nome) VALUES ('KORVA_USER');

-- User texts for raw error messages: the first pattern (LIKE, in "ordem")
-- that matches gives the text; no match keeps the message.
CREATE TABLE korva.mensagem_erro (
    ordem    integer NOT NULL PRIMARY KEY,
    padrao   varchar(400) NOT NULL,
    mensagem varchar(400) NOT NULL
);
INSERT INTO korva.mensagem_erro (ordem, padrao, mensagem) VALUES
    (10,  '%UNIQUE constraint failed%',      'Registro já cadastrado. Verifique os dados informados.'),
    (11,  '%ORA-00001%',                     'Registro já cadastrado. Verifique os dados informados.'),
    (12,  '%duplicate key value violates unique constraint%', 'Registro já cadastrado. Verifique os dados informados.'),
    (20,  '%FOREIGN KEY constraint failed%', 'Registro relacionado a outro cadastro inexistente ou em uso.'),
    (21,  '%ORA-02291%',                     'Registro relacionado a outro cadastro inexistente.'),
    (22,  '%ORA-02292%',                     'Registro em uso por outro cadastro; não pode ser excluído.'),
    (30,  '%NOT NULL constraint failed%',    'Campo obrigatório não informado.'),
    (31,  '%ORA-01400%',                     'Campo obrigatório não informado.'),
    (32,  '%violates not-null constraint%',  'Campo obrigatório não informado.'),
    (40,  '%CHECK constraint failed%',       'Valor fora do formato ou da faixa permitida.'),
    (41,  '%violates check constraint%',     'Valor fora do formato ou da faixa permitida.'),
    (50,  '%cannot store % value in % column%', 'Tipo de dado inválido para o campo.'),
    (60,  '%invalid number%',                'Número inválido.'),
    (61,  '%ORA-01722%',                     'Número inválido.'),
    (62,  '%invalid input syntax for type numeric%', 'Número inválido.'),
    (70,  '%invalid date%',                  'Data inválida.'),
    (71,  '%date/time field value out of range%', 'Data inválida.'),
    (80,  '%password for role%',             'Senha do papel de acesso inválida ou não configurada.'),
    (81,  '%does not exist as a role%',      'Papel de acesso inexistente.'),
    (82,  '%permission denied to set role%', 'Papel de acesso não concedido a este usuário.'),
    (90,  '%database is locked%',            'Banco de dados ocupado por outro usuário. Tente novamente.'),
    (91,  '%ORA-00054%',                     'Registro bloqueado por outro usuário. Tente novamente.'),
    (92,  '%lock timeout%',                  'Registro bloqueado por outro usuário. Tente novamente.');

-- PKG_KORVA: the session's current company, kept in a setting of the session.
CREATE FUNCTION korva.pkg_korva__get_empresa() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT nullif(current_setting('korva.empresa', true), '')::numeric
$$;

CREATE PROCEDURE korva.pkg_korva__set_empresa(p_empresa numeric)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('korva.empresa', coalesce(p_empresa::text, ''), false);
END
$$;

-- PERMISSAO_EMPRESA(c): 1 when the connected login was granted company c.
CREATE FUNCTION korva.permissao_empresa(p_empresa numeric) RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM korva.usuario_empresa
                              WHERE upper(usuario) = upper(session_user::text)
                                AND codigo_empresa = p_empresa) THEN 1 ELSE 0 END
$$;

-- SET_NLS_PARAMETERS: dates day first and ISO output, numbers with a point.
CREATE PROCEDURE korva.set_nls_parameters()
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('datestyle', 'ISO, DMY', false);
    PERFORM set_config('korva.nls', '1', false);
END
$$;

-- PKG_ERRO.MENSAGEM_ERRO(t): the user text of the first matching pattern, else t.
CREATE FUNCTION korva.pkg_erro__mensagem_erro(p_texto varchar) RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT coalesce((SELECT mensagem FROM korva.mensagem_erro
                      WHERE p_texto LIKE padrao ORDER BY ordem LIMIT 1), p_texto)
$$;

-- TEXTO_NUMERO(t): a number written as the module sends filter-list values,
-- with a point or a comma before the decimals and an optional exponent
-- ("12,5", "-0.25", "1,5E3"); thousands separators are refused ("1.234,5"),
-- as is anything else that is not a number. Inserts into KORVA.CLAUSULA_IN
-- read NUMERO through it.
CREATE FUNCTION korva.texto_numero(p_texto text) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    v_texto text := btrim(p_texto);
BEGIN
    IF v_texto IS NULL THEN
        RETURN NULL;
    END IF;
    IF v_texto !~ '^[+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)([eE][+-]?[0-9]+)?$' THEN
        RAISE EXCEPTION 'invalid number ''%'' for KORVA.CLAUSULA_IN.NUMERO', p_texto USING ERRCODE = '22P02';
    END IF;
    RETURN translate(v_texto, ',', '.')::numeric;
END
$$;
