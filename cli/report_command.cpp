// r201 --db DIR --company N --from D --to D --base-date D ... --format F --output FILE
// Runs report R201 as the filter window would and writes its rows or pages.
#include "commands.h"
#include "avisos_no_terminal.h"
#include "saldo_produzir_xlsx.h"

#include "library/session_lookups.h"
#include "reports/saldo_produzir/core/relatorio_saldo_produzir.h"
#include "reports/saldo_produzir/layout/relatorio_saldo_produzir_report.h"
#include "reports/saldo_produzir/output/saldo_produzir_export.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/exception.h"

#include <QCommandLineParser>
#include <QFile>
#include <QSaveFile>

#include <pwd.h>
#include <unistd.h>

#include <cstdio>

namespace korva::cli {

namespace {

QString loginName() {
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

DateTime parseDate(const QCommandLineParser& parser, const QString& option) {
    const QString text = parser.value(option);
    if (text.isEmpty()) throw Exception(QStringLiteral("--%1 is required (YYYY-MM-DD)").arg(option));
    if (text.size() != 10) throw Exception(QStringLiteral("--%1: '%2' is not a date of the form YYYY-MM-DD").arg(option, text));
    try {
        return DateTime::fromIso(text);
    } catch (const EConvertError&) {
        throw Exception(QStringLiteral("--%1: '%2' is not a date of the form YYYY-MM-DD").arg(option, text));
    }
}

// "10,20" -> "10\n20": the lines the filter window's list would hold.
QString asLines(const QString& commaList) { return commaList.split(u',').join(u'\n'); }

void writeOutput(const QString& path, const QByteArray& bytes) {
    if (path == QLatin1String("-")) {
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
        std::fflush(stdout);
        return;
    }
    QSaveFile file(path); // the file appears whole or not at all
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(QStringLiteral("Cannot write '%1': %2").arg(path, file.errorString()));
}

} // namespace

int reportCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({
        {QStringLiteral("db"), QStringLiteral("Embedded host database directory."), QStringLiteral("DIR")},
        {QStringLiteral("user"), QStringLiteral("Database user (default: the login name)."), QStringLiteral("U")},
        {QStringLiteral("company"), QStringLiteral("Company code."), QStringLiteral("N")},
        {QStringLiteral("from"), QStringLiteral("First receiving date."), QStringLiteral("YYYY-MM-DD")},
        {QStringLiteral("to"), QStringLiteral("Last receiving date."), QStringLiteral("YYYY-MM-DD")},
        {QStringLiteral("base-date"), QStringLiteral("Base date."), QStringLiteral("YYYY-MM-DD")},
        {QStringLiteral("products"), QStringLiteral("Product codes, comma-separated."), QStringLiteral("LIST")},
        {QStringLiteral("sif"), QStringLiteral("SIF numbers, comma-separated."), QStringLiteral("LIST")},
        {QStringLiteral("doc-type"), QStringLiteral("Document type: NF, CSN, GT or DCPOA."), QStringLiteral("T")},
        {QStringLiteral("doc-number"), QStringLiteral("Document number."), QStringLiteral("N")},
        {QStringLiteral("receiving-order"), QStringLiteral("Receiving order (labels the report)."), QStringLiteral("N")},
        {QStringLiteral("subtotals"), QStringLiteral("Print per-product subtotals.")},
        {QStringLiteral("format"), QStringLiteral("csv, json, pdf or xlsx."), QStringLiteral("F")},
        {QStringLiteral("output"), QStringLiteral("Output file, - for standard output."), QStringLiteral("FILE")},
    });
    if (!parser.parse(arguments)) throw Exception(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        throw Exception(QStringLiteral("Unexpected argument '%1'").arg(parser.positionalArguments().first()));
    for (const char* required : {"db", "company", "format", "output"})
        if (!parser.isSet(QString::fromLatin1(required)))
            throw Exception(QStringLiteral("--%1 is required").arg(QString::fromLatin1(required)));

    const QString format = parser.value(QStringLiteral("format")).toLower();
    if (format != QLatin1String("csv") && format != QLatin1String("json") && format != QLatin1String("pdf") &&
        format != QLatin1String("xlsx"))
        throw Exception(QStringLiteral("--format must be csv, json, pdf or xlsx"));
    const QString output = parser.value(QStringLiteral("output"));
    if (format == QLatin1String("pdf") && output == QLatin1String("-"))
        throw Exception(QStringLiteral("A PDF needs a file name for --output"));
    if (format == QLatin1String("xlsx") && output == QLatin1String("-"))
        throw Exception(QStringLiteral("A workbook needs a file name for --output"));

    bool ok = false;
    const double empresa = parser.value(QStringLiteral("company")).toDouble(&ok);
    if (!ok || empresa <= 0) throw Exception(QStringLiteral("--company must be a positive company code"));

    FiltroSaldoProduzir filtro;
    filtro.codigoEmpresa = empresa;
    filtro.dataInicial = parseDate(parser, QStringLiteral("from"));
    filtro.dataFinal = parseDate(parser, QStringLiteral("to"));
    filtro.dataBase = parseDate(parser, QStringLiteral("base-date"));
    filtro.produtos = asLines(parser.value(QStringLiteral("products")));
    filtro.sifs = asLines(parser.value(QStringLiteral("sif")));
    filtro.tipoDocumento = parser.value(QStringLiteral("doc-type")).toUpper();
    if (!RelatorioSaldoProduzir::tiposDocumento().contains(filtro.tipoDocumento))
        throw Exception(QStringLiteral("--doc-type must be one of NF, CSN, GT, DCPOA"));
    filtro.numeroDocumento = parser.value(QStringLiteral("doc-number"));
    filtro.ordemRecebimento = parser.isSet(QStringLiteral("receiving-order"))
                                  ? parser.value(QStringLiteral("receiving-order")).trimmed()
                                  : QStringLiteral("0");
    filtro.subtotais = parser.isSet(QStringLiteral("subtotals"));

    const QString user = parser.isSet(QStringLiteral("user")) ? parser.value(QStringLiteral("user")) : loginName();
    db::Database database(QStringLiteral("Data_Base"));
    database.setDriverName(QStringLiteral("SQLITE"));
    database.setParams(StringList({QStringLiteral("PATH=") + parser.value(QStringLiteral("db")),
                                   QStringLiteral("USER NAME=") + user}));
    database.open();

    AvisosNoTerminal avisos;
    RelatorioSaldoProduzir relatorio(avisos);
    const std::optional<QString> empresaTexto = relatorio.empresaOferecida(empresa);
    if (!empresaTexto)
        throw Exception(QStringLiteral("Company %1 is not available to user '%2' (no such company, or no permission)")
                            .arg(empresa)
                            .arg(user));
    // The session's current company is the one reported, so its logo heads the pages.
    {
        db::Query q;
        q.setText(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"));
        q.paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
        q.execSQL();
    }
    const std::optional<QString> fornecedor = relatorio.fornecedorOrdem(filtro);
    if (filtro.ordemRecebimento != QLatin1String("0") && !fornecedor)
        avisos.avisa(TipoAviso::Atencao,
                     QStringLiteral("Recepção não cadastrada ou não pertence a Empresa da Ordem de Produção!"));

    try {
        relatorio.executa(filtro);
    } catch (const EAbort&) {
        return 3; // the reason has been written to standard error
    }

    db::Query& linhas = relatorio.Q_RelatorioSaldoProduzir;
    if (format == QLatin1String("csv")) {
        writeOutput(output, saldoProduzirCsv(linhas));
    } else if (format == QLatin1String("json")) {
        writeOutput(output, saldoProduzirJson(linhas));
    } else if (format == QLatin1String("xlsx")) {
        const int rows = saldoProduzirXlsx(linhas, output);
        std::fprintf(stderr, "%d row(s) written to %s\n", rows, output.toUtf8().constData());
    } else {
        RelatorioSaldoProduzirCaptions legendas =
            relatorio.legendas(filtro, *empresaTexto, fornecedor.value_or(QString()));
        legendas.usuario = UsuarioBanco();
        legendas.logotipo = [] { return LogotipoEmpresa().value_or(QImage()); };
        auto report = buildRelatorioSaldoProduzirReport(legendas);
        const int pages = saldoProduzirPdf(*report, linhas, output);
        std::fprintf(stderr, "%d page(s) written to %s\n", pages, output.toUtf8().constData());
    }
    return 0;
}

} // namespace korva::cli
