// r201 --db DIR --company N --from D --to D --base-date D ... --format F --output FILE
// Runs report R201 as the filter window would and writes its rows or pages.
#include "commands.h"
#include "file_identity.h"
#include "output_formats.h"
#include "output_target.h"
#include "report_arguments.h"
#include "stderr_message_box_service.h"

#include "library/session_lookups.h"
#include "reports/saldo_produzir/core/ordem_recebimento.h"
#include "reports/saldo_produzir/core/relatorio_saldo_produzir.h"
#include "platform/db/database.h"
#include "platform/db/postgres/postgres_driver.h"
#include "platform/db/query.h"
#include "platform/exception.h"
#include "platform/format_settings.h"

#include <cstdio>

namespace korva::cli {

namespace {

// The company selector's row for the code, among the companies offered to the user.
QString empresaOferecida(db::Query& empresas, double codigo, const QString& user) {
    empresas.open();
    for (empresas.first(); !empresas.eof(); empresas.next())
        if (empresas.fieldByName(QStringLiteral("codigo_empresa")).asFloat() == codigo)
            return empresas.fieldByName(QStringLiteral("razao_social")).asString();
    throw Exception(QStringLiteral("Company %1 is not available to user '%2' (no such company, or no permission)")
                        .arg(codigo)
                        .arg(user));
}

RelatorioSaldoProduzirCaptions legendas(const FiltroSaldoProduzir& filtro, const RelatorioSaldoProduzir& relatorio,
                                        const QString& empresaTexto, const QString& fornecedor) {
    static const QStringList tipos = {QStringLiteral("NF"), QStringLiteral("CSN"), QStringLiteral("GT"),
                                      QStringLiteral("DCPOA")};
    RelatorioSaldoProduzirCaptions c;
    c.usuario = UsuarioBanco();
    c.empresa = empresaTexto;
    const FormatSettings& fs = moduleFormatSettings();
    c.dataInicial = formatDateTime(QStringLiteral("dd/mm/yyyy"), filtro.dataInicial, fs);
    c.dataFinal = formatDateTime(QStringLiteral("dd/mm/yyyy"), filtro.dataFinal, fs);
    c.dataBase = formatDateTime(QStringLiteral("dd/mm/yyyy"), filtro.dataBase, fs);
    c.cabecalhoProduto = relatorio.cabecalhoProduto;
    c.cabecalhoSIF = relatorio.cabecalhoSIF;
    // The window's combo box holds an empty first entry, so NF is index 1.
    c.tipoDocumentoIndice = filtro.tipoDocumento.isEmpty() ? -1 : int(tipos.indexOf(filtro.tipoDocumento)) + 1;
    c.tipoDocumentoTexto = filtro.tipoDocumento;
    c.numeroDocumento = filtro.numeroDocumento;
    c.ordemRecebimento = filtro.ordemRecebimento;
    c.ordemRecebimentoFornecedor = fornecedor;
    c.subtotais = filtro.subtotais;
    c.logotipo = [] { return LogotipoEmpresa().value_or(QImage()); };
    return c;
}

} // namespace

int reportCommand(const QStringList& arguments) {
    const ReportArguments args = parseReportArguments(arguments);
    const FiltroSaldoProduzir& filtro = args.filtro;

    // --db is a directory of the embedded engine or a server connection
    // string; on a server the login is the connection string's unless --user names one.
    const bool server = db::isServerConnectionString(args.database);
    StringList params({(server ? QStringLiteral("SERVER NAME=") : QStringLiteral("PATH=")) + args.database,
                       QStringLiteral("BUSY TIMEOUT=") + QString::number(args.lockTimeoutMs)});
    if (!server || args.userGiven) params.append(QStringLiteral("USER NAME=") + args.user);
    db::Database database(QStringLiteral("Data_Base"));
    database.setDriverName(QStringLiteral("ORACLE"));
    database.setParams(params);
    database.open();

    // Opened before the report runs: an output that is one of the database's
    // own files is refused before anything is written, and one that cannot be
    // written fails before the work.
    const std::unique_ptr<OutputTarget> output =
        openOutputTarget(args.output, databaseFileIdentities(args.database));

    StderrMessageBoxService messages;
    ScopedMessageBoxService scope(messages);

    RelatorioSaldoProduzir relatorio;
    const QString empresaTexto = empresaOferecida(relatorio.Q_Empresa, filtro.codigoEmpresa, args.user);
    // The session's current company is the one reported, so its logo heads the pages.
    {
        db::Query q;
        q.setText(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"));
        q.paramByName(QStringLiteral("empresa")).setAsFloat(filtro.codigoEmpresa);
        q.execSQL();
    }
    QString fornecedor;
    if (filtro.ordemRecebimento != QLatin1String("0")) {
        const auto nome = nomeFornecedorOrdem(QStringLiteral("Data_Base"), filtro.codigoEmpresa, filtro.ordemRecebimento);
        if (nome) {
            fornecedor = *nome;
        } else {
            showMessage(QStringLiteral("Recepção não cadastrada ou não pertence a Empresa da Ordem de Produção!"),
                        QStringLiteral("Atenção"), MessageIcon::Warning);
        }
    }

    try {
        relatorio.executa(filtro);
    } catch (const EAbort&) {
        return 3; // the reason was written by the message service
    }

    ReportContent content{relatorio.Q_RelatorioSaldoProduzir,
                          [&] { return legendas(filtro, relatorio, empresaTexto, fornecedor); }};
    const QString summary = args.format->write(content, output->device());
    output->commit();
    if (!summary.isEmpty())
        std::fprintf(stderr, "%s written to %s\n", summary.toUtf8().constData(), output->name().toUtf8().constData());
    return 0;
}

} // namespace korva::cli
