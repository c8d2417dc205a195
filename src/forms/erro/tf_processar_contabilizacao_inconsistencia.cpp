/*
 * Shows the accounting posting inconsistencies in a read-only grid and prints them as a report.
 * The constructor wires Q_Inconsistencia to the model DS_Inconsistencia, builds the grid and its
 * footer label, and prepares Relatorio. It then calls FormCreate, which fills the company and
 * period captions and opens the query. The footer is refreshed on every model reset. Printing
 * copies the model's rows into an in-memory data source, so the report uses exactly what the grid
 * holds. RelatorioBeforePrint, registered as the report's before-print hook, writes the two
 * captions into the report.
 */
#include "tf_processar_contabilizacao_inconsistencia.h"

#include "relatorio_inconsistencia.h"

#include "forms/base/consult_table_model.h"
#include "library/session_lookups.h"
#include "platform/format_settings.h"
#include "platform/report/display_format.h"
#include "platform/report/generator.h"
#include "platform/report/label.h"
#include "platform/report/memory_data_source.h"
#include "platform/report/printer_sink.h"
#include "platform/ui/default_printer.h"
#include "platform/ui/guarded.h"
#include "platform/ui/wait_cursor.h"

#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QTableView>
#include <QVBoxLayout>

namespace korva {

// Global handle to the window; being a QPointer, it reads null once the window object is
// destroyed.
QPointer<TF_ProcessarContabilizacaoInconsistencia> F_ProcessarContabilizacaoInconsistencia;

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent), Q_Inconsistencia(QStringLiteral("Data_Base")) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    // Adds the maximize button to whatever flags the base form already set.
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(885, 560);

    adicionaDivisor(QStringLiteral("ToolButton1"));
    B_Imprime = adicionaBotao(QStringLiteral("B_Imprime"), ToolbarGlyph::Imprime, QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir o relatório"));
    connectGuarded(B_Imprime, &QAbstractButton::clicked, this, [this] { B_ImprimeClick(); });

    // Selects every column plus the description cut to its first 250 characters under the name
    // DESCRICAO, ordered by date and then by species.
    Q_Inconsistencia.setSql(
        {QStringLiteral("select i.*,"), QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
         QStringLiteral("  from korva_fis.inconsistencia_contabilizacao i"), QStringLiteral("order by i.data,"),
         QStringLiteral("         i.especie"), QStringLiteral(" ")});
    DS_Inconsistencia = new ConsultTableModel(Q_Inconsistencia, this);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
    // Each entry is caption, field name and width in pixels. A width of 0 is never applied by
    // reabreInconsistencias, and the last section stretches, so Descrição takes whatever width is
    // left.
    DS_Inconsistencia->setColumns({{QStringLiteral("Empresa"), QStringLiteral("CODIGO_EMPRESA"), 76},
                                   {QStringLiteral("Data"), QStringLiteral("DATA"), 74},
                                   {QStringLiteral("Chave"), QStringLiteral("CHAVE"), 69},
                                   {QStringLiteral("Espécie"), QStringLiteral("ESPECIE"), 126},
                                   {QStringLiteral("Documento"), QStringLiteral("DOCUMENTO"), 146},
                                   {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 0}});

    cxGrid1 = new QWidget(areaCliente());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto* area = new QVBoxLayout(areaCliente());
    area->setContentsMargins(0, 0, 0, 0);
    area->addWidget(cxGrid1);
    auto* grade = new QVBoxLayout(cxGrid1);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->setSpacing(0);
    cxGrid1DBTableView1 = new QTableView(cxGrid1);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    // The view reads the model directly; no editing, one whole row selected at a time.
    cxGrid1DBTableView1->setModel(DS_Inconsistencia);
    cxGrid1DBTableView1->setAlternatingRowColors(true);
    cxGrid1DBTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1DBTableView1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1DBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1DBTableView1->verticalHeader()->hide();
    // Rows are 19 pixels high, and the row-number header is hidden.
    cxGrid1DBTableView1->verticalHeader()->setDefaultSectionSize(19);
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1DBTableView1->setStyleSheet(QStringLiteral(
        "QTableView { gridline-color: #c3d3ea; alternate-background-color: #eef3fb; }"
        "QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e3efff, stop:1 #afd2ff);"
        " border: 0px; border-right: 1px solid #6f9dd9; border-bottom: 1px solid #6f9dd9; padding: 2px; }"));
    grade->addWidget(cxGrid1DBTableView1, 1);
    cxGrid1Rodape = new QLabel(cxGrid1);
    cxGrid1Rodape->setObjectName(QStringLiteral("cxGrid1Rodape"));
    cxGrid1Rodape->setStyleSheet(
        QStringLiteral("QLabel { background: #dbe7f8; border-top: 1px solid #6f9dd9; padding: 3px 4px; }"));
    grade->addWidget(cxGrid1Rodape);
    // The footer count follows each reset of the model, so it is right after any refresh that
    // resets it.
    connect(DS_Inconsistencia, &QAbstractItemModel::modelReset, this, [this] { atualizaRodape(); });

    montaRelatorioInconsistencia(Relatorio);
    // The hook runs on this window, so the captions it writes are the ones FormCreate computed.
    Relatorio.setBeforePrint([this] { RelatorioBeforePrint(); });

    // Runs last because reabreInconsistencias sets column widths on the grid view, and the footer
    // connection must already exist when the model is first filled.
    FormCreate();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::FormCreate() {
    // The base's creation behaviour has run in its constructor.
    const Variant empresa = EmpresaPadrao();
    // The default company's value is read as an integer and widened to double for the name lookup.
    sEmpresaContabil = NomeEmpresa(static_cast<double>(empresa.toInteger()));
    const QString formato = moduleFormatSettings().shortDateFormat;
    // Both ends of the period are the server's current date and time in the short date format. The
    // caption therefore names the same day twice, joined by " a ".
    sPeriodoContabil = formatDateTime(formato, DataHoraServidor(), moduleFormatSettings()) + QStringLiteral(" a ") +
                       formatDateTime(formato, DataHoraServidor(), moduleFormatSettings());
    reabreInconsistencias();
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow() { TF_Single_Form5::FormShow(); }

void TF_ProcessarContabilizacaoInconsistencia::reabreInconsistencias() {
    // Shows the wait cursor for as long as this scope lasts, through the query and the refresh.
    const WaitCursor ampulheta;
    // Closing before opening makes the query run again, even when it was already open.
    Q_Inconsistencia.close();
    Q_Inconsistencia.open();
    DS_Inconsistencia->refresh();
    // Widths are set again after each refresh, and only for columns with a positive width.
    for (std::size_t i = 0; i < DS_Inconsistencia->columns().size(); ++i)
        if (const int largura = DS_Inconsistencia->columns()[i].width; largura > 0)
            cxGrid1DBTableView1->setColumnWidth(static_cast<int>(i), largura);
}

// The mask "#,##0" gives no decimals and groups thousands with the separator of the settings in
// use. A count of 0 gives "Total:0", and 999 gives "Total:999", with no space after the colon.
QString TF_ProcessarContabilizacaoInconsistencia::textoTotal(int linhas) {
    return QStringLiteral("Total:") + report::formatNumber(linhas, QStringLiteral("#,##0"), moduleFormatSettings());
}

void TF_ProcessarContabilizacaoInconsistencia::atualizaRodape() {
    // Counts the rows the model currently holds.
    cxGrid1Rodape->setText(textoTotal(DS_Inconsistencia->rowCount()));
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint() {
    // The labels are looked up by name in the report layout that montaRelatorioInconsistencia
    // built.
    Relatorio.element<report::Label>(QStringLiteral("pplbEmpresa")).setCaption(sEmpresaContabil);
    Relatorio.element<report::Label>(QStringLiteral("pplbPeriodo")).setCaption(sPeriodoContabil);
}

int TF_ProcessarContabilizacaoInconsistencia::imprimeEm(QPrinter& printer) {
    // The report's pipeline reads the grid's data source: the rows on screen, whole descriptions included.
    const QStringList campos = DS_Inconsistencia->fieldNames();
    report::MemoryDataSource Q_Relatorio(campos);
    for (int linha = 0; linha < DS_Inconsistencia->rowCount(); ++linha) {
        std::vector<Variant> valores;
        valores.reserve(static_cast<std::size_t>(campos.size()));
        for (const QString& campo : campos) valores.push_back(DS_Inconsistencia->value(linha, campo));
        Q_Relatorio.addRow(std::move(valores));
    }
    // A4 portrait, independent of the printer's own defaults.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setFullPage(true); // the layout places everything from the paper's edge
    printer.setDocName(Relatorio.documentName());
    report::PrinterSink destino(printer);
    // Returns what generate returns, which the header describes as the page count.
    return report::generate(Relatorio, Q_Relatorio, destino);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() {
    const WaitCursor ampulheta;
    // No print dialog is shown: the report goes to the default printer, and the returned count is
    // ignored.
    std::unique_ptr<QPrinter> impressora = defaultPrinterService().defaultPrinter();
    imprimeEm(*impressora);
}

} // namespace korva
