// r201 --db DIR --company N --from D --to D --base-date D ... --format F --output FILE
// Runs report R201 as the filter window would and writes its rows or pages.
#include "avisos_no_terminal.h"
#include "commands.h"
#include "file_identity.h"
#include "output_formats.h"
#include "progress_line.h"
#include "report_arguments.h"
#include "report_output.h"

#include "library/session_lookups.h"
#include "reports/saldo_produzir/core/ordem_recebimento.h"
#include "reports/saldo_produzir/core/relatorio_saldo_produzir.h"
#include "platform/db/database.h"
#include "platform/db/diagnostics.h"
#include "platform/db/postgres/postgres_driver.h"
#include "platform/db/query.h"
#include "platform/db/run_scope.h"
#include "platform/exception.h"
#include "platform/format_settings.h"

#include <cstdio>
#include <optional>

#include <unistd.h>

namespace korva::cli {

namespace {

// With --verbose, while it lives: the engine's diagnostics as lines on
// standard error, above the progress line while there is one.
class EngineDiagnostics {
public:
    EngineDiagnostics(std::optional<ProgressLine>& progress, bool verbose) : set_(verbose) {
        if (!set_) return;
        db::setDiagnosticSink([&progress](const QString& line) {
            const QByteArray text = "r201: " + line.toUtf8() + '\n';
            if (progress)
                progress->message(text);
            else
                std::fputs(text.constData(), stderr);
        });
    }
    ~EngineDiagnostics() {
        if (set_) db::setDiagnosticSink({});
    }
    EngineDiagnostics(const EngineDiagnostics&) = delete;
    EngineDiagnostics& operator=(const EngineDiagnostics&) = delete;

private:
    bool set_;
};

} // namespace

int reportCommand(const QStringList& arguments) {
    const ReportArguments args = parseReportArguments(arguments);
    const FiltroSaldoProduzir& filtro = args.filtro;
    // On a terminal, a run that takes longer than a second says what it does;
    // the line is cleared on every way out, before any message of main.
    std::optional<ProgressLine> progress(std::in_place, STDERR_FILENO, !args.quiet);
    progress->step(QStringLiteral("running the query"));
    const EngineDiagnostics diagnostics(progress, args.verbose);

    // --db is a directory of the embedded engine or a server connection
    // string; on a server the login is the connection string's unless --user names one.
    const bool server = db::isServerConnectionString(args.database);
    StringList params({(server ? QStringLiteral("SERVER NAME=") : QStringLiteral("PATH=")) + args.database,
                       QStringLiteral("BUSY TIMEOUT=") + QString::number(args.lockTimeoutMs)});
    if (args.statementTimeoutMs > 0)
        params.append(QStringLiteral("STATEMENT TIMEOUT=") + QString::number(args.statementTimeoutMs));
    if (!server || args.userGiven) params.append(QStringLiteral("USER NAME=") + args.user);
    db::Database database(QStringLiteral("Data_Base"));
    database.setDriverName(QStringLiteral("ORACLE"));
    database.setParams(params);
    database.open();
    // The whole report is one run: a server session lost on the way fails it
    // rather than being replaced by a new one without the filter lists.
    const db::RunScope run;

    // Opened before the report runs: an output that is one of the database's
    // own files is refused before anything is written, and one that cannot be
    // written fails before the work.
    const std::unique_ptr<output::OutputTarget> output =
        openReportOutput(args.output, databaseFileIdentities(args.database));

    AvisosNoTerminal avisos(*progress);
    RelatorioSaldoProduzir relatorio(avisos);
    const std::optional<QString> empresaTexto = relatorio.empresaOferecida(filtro.codigoEmpresa);
    if (!empresaTexto)
        throw Exception(QStringLiteral("Company %1 is not available to user '%2' (no such company, or no permission)")
                            .arg(qint64(filtro.codigoEmpresa))
                            .arg(database.connection()->userName()));
    // The session's current company is the one reported, so its logo heads the pages.
    {
        db::Query q;
        q.setText(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"));
        q.paramByName(QStringLiteral("empresa")).setAsFloat(filtro.codigoEmpresa);
        q.execSQL();
    }
    const std::optional<QString> fornecedor = relatorio.fornecedorOrdem(filtro);
    if (filtro.ordemRecebimento != QLatin1String("0") && !fornecedor)
        avisos.avisa(TipoAviso::Atencao,
                     QStringLiteral("Recepção não cadastrada ou não pertence a Empresa da Ordem de Produção!"));

    // Every format reads the rows once, in order: none is kept once written, so
    // the memory a run takes does not grow with the report.
    relatorio.Q_RelatorioSaldoProduzir.setUniDirectional(true);
    try {
        relatorio.executa(filtro);
    } catch (const EAbort&) {
        return 3; // the reason has been written to standard error
    }

    progress->step(QStringLiteral("writing ") + QString::fromLatin1(args.format->name).toUpper());
    ReportContent content{relatorio.Q_RelatorioSaldoProduzir,
                          [&] {
                              RelatorioSaldoProduzirCaptions c =
                                  relatorio.legendas(filtro, *empresaTexto, fornecedor.value_or(QString()));
                              c.usuario = UsuarioBanco();
                              c.logotipo = [] { return LogotipoEmpresa().value_or(QImage()); };
                              return c;
                          },
                          [&](qint64 done) { progress->count(done, args.format->unit); }};
    const QString summary = args.format->write(content, *output);
    output->commit();
    progress.reset(); // the line goes before the summary
    if (!summary.isEmpty() && !args.quiet)
        std::fprintf(stderr, "%s written to %s\n", summary.toUtf8().constData(), output->name().toUtf8().constData());
    return 0;
}

} // namespace korva::cli
