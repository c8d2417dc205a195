-- korva.sqlite, continued: the user texts that korva.pkg_erro.mensagem_erro
-- gives for raw error messages. The first pattern (LIKE, without regard to
-- case for ASCII letters, in "ordem") that matches the raw message gives the
-- text; no match keeps the raw message. The raw message itself stays the
-- error window's technical text.
CREATE TABLE mensagem_erro (
    ordem    INTEGER NOT NULL PRIMARY KEY,
    padrao   TEXT NOT NULL,
    mensagem TEXT NOT NULL
) STRICT;
INSERT INTO mensagem_erro (ordem, padrao, mensagem) VALUES
    -- Keys and references
    (10,  '%UNIQUE constraint failed%',      'Registro já cadastrado. Verifique os dados informados.'),
    (11,  '%ORA-00001%',                     'Registro já cadastrado. Verifique os dados informados.'),
    (12,  '%PRIMARY KEY constraint failed%', 'Registro já cadastrado. Verifique os dados informados.'),
    (20,  '%FOREIGN KEY constraint failed%', 'Registro relacionado a outro cadastro inexistente ou em uso.'),
    (21,  '%ORA-02291%',                     'Registro relacionado a outro cadastro inexistente.'),
    (22,  '%ORA-02292%',                     'Registro em uso por outro cadastro; não pode ser excluído.'),
    -- Values
    (30,  '%NOT NULL constraint failed%',    'Campo obrigatório não informado.'),
    (31,  '%ORA-01400%',                     'Campo obrigatório não informado.'),
    (40,  '%CHECK constraint failed%',       'Valor fora do formato ou da faixa permitida.'),
    (50,  '%cannot store % value in % column%', 'Tipo de dado inválido para o campo.'),
    (60,  '%invalid number%',                'Número inválido.'),
    (61,  '%ORA-01722%',                     'Número inválido.'),
    (70,  '%invalid date%',                  'Data inválida.'),
    -- Access
    (80,  '%password for role%',             'Senha do papel de acesso inválida ou não configurada.'),
    (81,  '%does not exist as a role%',      'Papel de acesso inexistente.'),
    (85,  '%readonly database%',
          'O banco de dados está aberto somente para leitura: nada foi gravado. Procure o administrador do sistema.'),
    (86,  '%ORA-16000%',
          'O banco de dados está aberto somente para leitura: nada foi gravado. Procure o administrador do sistema.'),
    -- Concurrency: the engine's busy text, and the engine's own texts for a busy file and a locked table
    (90,  '%database is locked%',            'Banco de dados ocupado por outro usuário. Tente novamente.'),
    (91,  '%ORA-00054%',                     'Registro bloqueado por outro usuário. Tente novamente.'),
    (92,  '%database is busy%',              'Banco de dados ocupado por outro usuário. Tente novamente.'),
    (93,  '%database table is locked%',      'Dados em alteração por outro usuário. Aguarde um instante e tente novamente.'),
    -- Storage
    (100, '%database or disk is full%',
          'Não há espaço em disco para gravar os dados: nada foi gravado. Libere espaço ou procure o administrador do sistema.'),
    (101, '%disk I/O error%',
          'Erro de leitura ou gravação no disco do banco de dados. Procure o administrador do sistema.'),
    (102, '%disk image is malformed%',
          'O arquivo do banco de dados está danificado. Procure o administrador do sistema.');
