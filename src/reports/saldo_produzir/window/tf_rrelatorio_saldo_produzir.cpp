#include "tf_rrelatorio_saldo_produzir.h"

#include "data_exigida.h"
#include "date_edit.h"
#include "lookup_button.h"
#include "reports/saldo_produzir/core/ordem_recebimento.h"
#include "reports/saldo_produzir/core/textos_pesquisa.h"

#include "forms/preview/tf_preview.h"
#include "forms/print_form/window_translation.h"
#include "forms/search/search_instances.h"
#include "forms/search/tf_pesquisa_global5.h"
#include "forms/search/tf_pesquisa_multipla_selecao5.h"
#include "library/session_lookups.h"
#include "platform/clock.h"
#include "platform/exception.h"
#include "platform/report/page_range_sink.h"
#include "platform/report/printer_sink.h"
#include "platform/ui/guarded.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_dialog_texts.h"
#include "platform/ui/print_dialog_service.h"
#include "platform/ui/wait_cursor.h"
#include "reports/saldo_produzir/output/query_data_source.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTextBlock>
#include <QToolButton>

#include <cmath>
#include <memory>

namespace korva {

// The report core's messages as the module's message boxes.
class TF_RRelatorioSaldoProduzir::AvisosNaJanela final : public AvisosSaldoProduzir {
public:
    // Standard boxes: their titles follow the module's language.
    void avisa(TipoAviso tipo, const QString& texto) override {
        showStandardMessage(texto, tipo == TipoAviso::Informacao ? MessageIcon::Information : MessageIcon::Warning);
    }
};

namespace {

// A label of the caption column: right-aligned so that it ends at x = 103,
// level with the text of the control at `top`.
QLabel* rotulo(QWidget* parent, const QString& texto, int top, int right = 103) {
    auto* label = new QLabel(texto, parent);
    label->adjustSize();
    label->move(right - label->width(), top + 4);
    return label;
}

// A control of the window: named for the tests and the design, placed where
// the design has it.
template <typename W> W* posto(W* controle, const char* nome, const QRect& lugar) {
    controle->setObjectName(QLatin1String(nome));
    controle->setGeometry(lugar);
    return controle;
}

// A list of codes, one a line, under the caption column at `top`: its scroll
// bar always there (the design's), Tab leaving it instead of typing a tab.
QPlainTextEdit* listaDeCodigos(QWidget* parent, const char* nome, int top) {
    auto* lista = posto(new QPlainTextEdit(parent), nome, QRect(107, top, 71, 58));
    lista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lista->setTabChangesFocus(true);
    return lista;
}

} // namespace

TF_RRelatorioSaldoProduzir::TF_RRelatorioSaldoProduzir(QWidget* parent, LanguageDispatcher* dispatcher)
    : TF_Print_Form5(parent, dispatcher), avisos_(std::make_unique<AvisosNaJanela>()),
      nucleo_(std::make_unique<RelatorioSaldoProduzir>(*avisos_)) {
    setObjectName(QStringLiteral("F_RRelatorioSaldoProduzir"));
    // The window's own caption, the same in every language: registered with
    // the base's translation so that a language switch keeps it.
    const QString titulo = QStringLiteral("R201 - Relatório de Saldo a Produzir");
    siLang_F_Print_Form5->setCaption(QString(), {titulo, titulo, titulo});
    siLang_F_Print_Form5->applyCurrent();
    setFixedSize(490, 377);
    buildControls();

    RB_Relatorio_ = buildRelatorioSaldoProduzirReport(RelatorioSaldoProduzirCaptions());
    nucleo_->aoFaltarDataBase = [this] { edtDataBase->setFocus(Qt::OtherFocusReason); };
    // The toolbar buttons run B_ImprimeClick; the sender tells them apart.
    bindVisualiza([this](QObject* Sender) { B_ImprimeClick(Sender); });
    bindExportar([this](QObject* Sender) { B_ImprimeClick(Sender); });
}

TF_RRelatorioSaldoProduzir::~TF_RRelatorioSaldoProduzir() = default;

void TF_RRelatorioSaldoProduzir::buildControls() {
    rotulo(this, QStringLiteral("Empresa"), 61);
    DBLookupComboBox1 = posto(new QComboBox(this), "DBLookupComboBox1", QRect(107, 61, 309, 21));

    rotulo(this, QStringLiteral("Período"), 85);
    edtDataInicial = posto(new DateEdit(this), "edtDataInicial", QRect(107, 85, 94, 21));
    auto* a = new QLabel(QStringLiteral("a"), this);
    a->move(215, 89);
    edtDataFinal = posto(new DateEdit(this), "edtDataFinal", QRect(237, 85, 94, 21));

    rotulo(this, QStringLiteral("Data Base"), 110);
    edtDataBase = posto(new DateEdit(this), "edtDataBase", QRect(107, 110, 140, 21));

    rotulo(this, QStringLiteral("Produto"), 135);
    memoProduto = listaDeCodigos(this, "memoProduto", 135);
    btnProduto = criaBotaoPesquisa(this, QStringLiteral("btnProduto"), QPoint(180, 135));

    rotulo(this, QStringLiteral("SIF"), 197);
    MemoSIF = listaDeCodigos(this, "MemoSIF", 197);
    btnSIF = criaBotaoPesquisa(this, QStringLiteral("btnSIF"), QPoint(180, 197));

    rotulo(this, QStringLiteral("Documento Origem"), 261);
    cmbTipoCertificad = posto(new QComboBox(this), "cmbTipoCertificad", QRect(107, 261, 74, 21));
    cmbTipoCertificad->addItems(RelatorioSaldoProduzir::tiposDocumento());
    cmbTipoCertificad->setCurrentIndex(-1);
    Edt_NumeroCertificado = posto(new QLineEdit(this), "Edt_NumeroCertificado", QRect(184, 261, 183, 21));

    rotulo(this, QStringLiteral("Ordem Recebimento"), 288);
    edtOrdemRecebimento =
        posto(new QLineEdit(QStringLiteral("0"), this), "edtOrdemRecebimento", QRect(107, 288, 71, 21));
    edtOrdemRecebimento->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The base watches the field for its exit check; eventFilter below also
    // sees its keys (F3).
    setOnExit(edtOrdemRecebimento, [this] { edtOrdemRecebimentoExit(edtOrdemRecebimento); });
    bOrdemRecebimento = criaBotaoPesquisa(this, QStringLiteral("bOrdemRecebimento"), QPoint(183, 288));
    lblOrdemRecebimento =
        posto(new QLabel(QStringLiteral("<Todas >"), this), "lblOrdemRecebimento", QRect(210, 293, 270, 16));
    lblOrdemRecebimento->setTextFormat(Qt::PlainText);
    lblOrdemRecebimento->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));

    ckbIncluirSubtotalProduto = posto(new QCheckBox(QStringLiteral("Incluir Subtotal por Produtos"), this),
                                      "ckbIncluirSubtotalProduto", QRect(107, 321, 291, 17));

    ordenaTab();
    ligaControles();
}

void TF_RRelatorioSaldoProduzir::ordenaTab() {
    // Tab order of the design (company, period, base date, lists, document,
    // order, subtotals), each search button right after its field.
    QWidget* ordem[] = {DBLookupComboBox1,
                        edtDataInicial,
                        edtDataFinal,
                        edtDataBase,
                        memoProduto,
                        btnProduto,
                        MemoSIF,
                        btnSIF,
                        cmbTipoCertificad,
                        Edt_NumeroCertificado,
                        edtOrdemRecebimento,
                        bOrdemRecebimento,
                        ckbIncluirSubtotalProduto};
    for (std::size_t i = 1; i < std::size(ordem); ++i) setTabOrder(ordem[i - 1], ordem[i]);
}

void TF_RRelatorioSaldoProduzir::ligaControles() {
    connectGuarded(btnProduto, &QToolButton::clicked, this, [this] { btnProdutoClick(); });
    // An order belongs to one company: another company checks it again (the
    // label shows what it finds; a run refuses an order it does not find).
    connectGuarded(DBLookupComboBox1, &QComboBox::currentIndexChanged, this,
                   [this] { confereOrdemRecebimento(false); });
    connectGuarded(btnSIF, &QToolButton::clicked, this, [this] { btnSIFClick(); });
    connectGuarded(bOrdemRecebimento, &QToolButton::clicked, this,
                   [this] { bOrdemRecebimentoClick(bOrdemRecebimento); });
}

bool TF_RRelatorioSaldoProduzir::relogiosDivergem(double servidor, double local) {
    return servidor - 0.125 > local || servidor + 0.125 < local;
}

void TF_RRelatorioSaldoProduzir::AbreRelatorio(bool modal) {
    if (!modal) {
        show();
        return;
    }
    const std::unique_ptr<TF_RRelatorioSaldoProduzir> self(this); // freed on every way out
    const double servidor = DataHoraServidor().days();
    const double local = localClock().now().days();
    if (relogiosDivergem(servidor, local)) {
        showMessage(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                    QStringLiteral("Atenção"), MessageIcon::Warning);
        return;
    }
    exec();
}

void TF_RRelatorioSaldoProduzir::carregaEmpresas() {
    db::Query& q = nucleo_->Q_Empresa;
    q.close();
    q.open();
    DBLookupComboBox1->clear();
    for (q.first(); !q.eof(); q.next())
        DBLookupComboBox1->addItem(q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString(),
                                   q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat());
    q.first();
}

void TF_RRelatorioSaldoProduzir::FormShow(QObject* Sender) {
    TF_Print_Form5::FormShow(Sender);
    carregaEmpresas();
    const Variant padrao = EmpresaPadrao();
    const double codigo = padrao.isNull() ? 0 : padrao.toFloat();
    DBLookupComboBox1->setCurrentIndex(DBLookupComboBox1->findData(codigo));
    const double hoje = std::floor(localClock().now().days());
    edtDataBase->setDate(DateTime(hoje));
    edtDataFinal->setDate(DateTime(hoje));
    edtDataInicial->setDate(DateTime(hoje - 30));
}

double TF_RRelatorioSaldoProduzir::empresaSelecionada() const {
    const QVariant chave = DBLookupComboBox1->currentData();
    return chave.isValid() ? chave.toDouble() : 0;
}

QString TF_RRelatorioSaldoProduzir::empresaTexto() const { return DBLookupComboBox1->currentText(); }

FiltroSaldoProduzir TF_RRelatorioSaldoProduzir::filtro() const {
    FiltroSaldoProduzir f;
    f.codigoEmpresa = empresaSelecionada();
    f.dataInicial = edtDataInicial->date();
    f.dataFinal = edtDataFinal->date();
    f.dataBase = edtDataBase->date();
    f.produtos = memoProduto->toPlainText();
    f.sifs = MemoSIF->toPlainText();
    // The empty item (index 0) and no selection both mean every document type.
    f.tipoDocumento = cmbTipoCertificad->currentIndex() > 0 ? cmbTipoCertificad->currentText() : QString();
    f.numeroDocumento = Edt_NumeroCertificado->text();
    f.ordemRecebimento = edtOrdemRecebimento->text().trimmed();
    f.subtotais = ckbIncluirSubtotalProduto->isChecked();
    return f;
}

void TF_RRelatorioSaldoProduzir::preparaLegendas() {
    const FiltroSaldoProduzir f = filtro();
    RelatorioSaldoProduzirCaptions& legendas = RB_Relatorio_->captions();
    legendas = nucleo_->legendas(f, empresaTexto(), lblOrdemRecebimento->text());
    legendas.usuario = UsuarioBanco();
    // The logo of the company reported, read once per company chosen.
    const double empresa = f.codigoEmpresa;
    legendas.logotipo = [empresa] { return LogotipoEmpresa(empresa).value_or(QImage()); };
    if (empresa != empresaDoLogotipo_) RB_Relatorio_->esqueceLogotipo();
    empresaDoLogotipo_ = empresa;
}

void TF_RRelatorioSaldoProduzir::B_ImprimeClick(QObject* Sender) {
    TF_Print_Form5::B_ImprimeClick(Sender);
    exigeData(*edtDataInicial, QStringLiteral("Data Inicial"));
    exigeData(*edtDataFinal, QStringLiteral("Data Final"));
    exigeData(*edtDataBase, QStringLiteral("Data Base"));
    // The order the heading names is checked again on every run.
    if (!confereOrdemRecebimento(true)) {
        edtOrdemRecebimento->setFocus(Qt::OtherFocusReason);
        Abort();
    }
    const FiltroSaldoProduzir f = filtro();
    {
        WaitCursor espera;
        Relatorio = RB_Relatorio_.get();
        nucleo_->executa(f); // messages and the silent abort are the core's
    }
    preparaLegendas();

    QueryDataSource linhas(nucleo_->Q_RelatorioSaldoProduzir);
    report::Report& relatorio = Relatorio->report();
    if (Sender == B_Exportar) {
        // The framework's export window: the rows as a workbook, the pages as PDF.
        exportar_relatorio(nucleo_->Q_RelatorioSaldoProduzir, relatorio, linhas, 0);
        return;
    }
    if (Sender == B_Imprime) {
        // The engine's print dialog comes first; the page count is known only
        // once the single pass ends, so any page number may be asked for.
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(relatorio.documentName());
        PrintDialogRequest pedido;
        pedido.maxPage = 9999;
        pedido.parent = this;
        if (!printDialogService().choose(printer, pedido)) Abort();
        report::PrinterSink impressora(printer);
        report::PageRangeSink paginas(impressora, printer.fromPage(), printer.toPage());
        WaitCursor espera;
        report::generate(relatorio, linhas, paginas);
        return;
    }
    // The preview lives for this run only and is released however it ends.
    const std::unique_ptr<TF_Preview> preview = std::make_unique<TF_Preview>(this);
    preview->Execute(relatorio, linhas);
}

void TF_RRelatorioSaldoProduzir::btnProdutoClick() {
    if (!btnProduto->isEnabled()) return;
    memoProduto->setFocus(Qt::OtherFocusReason);
    // Created for this one call, standing over the window (so the window
    // manager keeps the two together), released however the call ends.
    const auto dialogo = std::make_unique<TF_PesquisaMultiplaSelecao5>(this);
    const std::optional<QStringList> codigos =
        dialogo->Open(textoPesquisaProduto(), 1, 2, 3, pgStyleMultiplaSelecao::pgWordSearchMultiplaSelecao, QString());
    if (!codigos) return;
    for (const QString& codigo : *codigos) memoProduto->appendPlainText(codigo);
}

void TF_RRelatorioSaldoProduzir::btnSIFClick() {
    if (!btnSIF->isEnabled()) return;
    MemoSIF->setFocus(Qt::OtherFocusReason);
    // As the product picker's; the company travels as a bound value.
    const auto dialogo = std::make_unique<TF_PesquisaMultiplaSelecao5>(this);
    dialogo->setParametros({{QStringLiteral("codigo_empresa"), Variant::fromDouble(empresaSelecionada())}});
    const std::optional<QStringList> sifs =
        dialogo->Open(textoPesquisaSif(), 1, 1, 3, pgStyleMultiplaSelecao::pgWordSearchMultiplaSelecao, QString());
    if (!sifs) return;
    for (const QString& sif : *sifs) MemoSIF->appendPlainText(sif);
}

void TF_RRelatorioSaldoProduzir::bOrdemRecebimentoClick(QObject* Sender) {
    if (!edtOrdemRecebimento->isEnabled()) Abort();
    const QString sql = textoPesquisaOrdemRecebimento(empresaSelecionada());
    const Variant escolhida = F_PesquisaGlobal5->Open(sql, 1, 3, 3, pgStyle::pgWordSearch, QString());
    edtOrdemRecebimento->setFocus(Qt::OtherFocusReason);
    if (escolhida.isNull()) return;
    edtOrdemRecebimento->setText(escolhida.toText());
    edtOrdemRecebimentoExit(Sender);
}

void TF_RRelatorioSaldoProduzir::edtOrdemRecebimentoKeyDown(int key) {
    if (key == Qt::Key_F3) bOrdemRecebimentoClick(bOrdemRecebimento);
}

void TF_RRelatorioSaldoProduzir::edtOrdemRecebimentoExit(QObject* /*Sender*/) {
    if (edtOrdemRecebimento->text().trimmed() == QLatin1String("0")) {
        lblOrdemRecebimento->setText(QStringLiteral("< Todas >"));
        return;
    }
    // A click that takes the focus from here stops at an order it could not
    // report; moving to another field (the company, say) is never held up.
    if (!confereOrdemRecebimento(true) && liberandoFoco()) Abort();
}

bool TF_RRelatorioSaldoProduzir::confereOrdemRecebimento(bool avisar) {
    const QString ordem = edtOrdemRecebimento->text().trimmed();
    if (ordem == QLatin1String("0")) return true;
    const bool numero = textoNumeroOrdem(ordem);
    const std::optional<QString> nome =
        numero ? nomeFornecedorOrdem(nucleo_->Q_RelatorioSaldoProduzir.databaseName(), empresaSelecionada(), ordem)
               : std::nullopt;
    if (nome) {
        lblOrdemRecebimento->setText(*nome);
        return true;
    }
    lblOrdemRecebimento->clear();
    if (!avisar) return false;
    QString texto = QStringLiteral("Recepção não cadastrada ou não pertence a Empresa da Ordem de Produção!");
    if (ordem.isEmpty())
        texto = QStringLiteral("Ordem Recebimento não Informada!");
    else if (!numero)
        texto = QStringLiteral("Ordem Recebimento Inválida: ") + ordem;
    showMessage(texto, QStringLiteral("Atenção"), MessageIcon::Warning);
    return false;
}

bool TF_RRelatorioSaldoProduzir::eventFilter(QObject* watched, QEvent* event) {
    // F3 in a list opens its search, as it does in the receiving order.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        if (watched == memoProduto) guarded([this] { btnProdutoClick(); })();
        if (watched == MemoSIF) guarded([this] { btnSIFClick(); })();
    }
    if (watched == edtOrdemRecebimento) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            guarded([this, key] { edtOrdemRecebimentoKeyDown(key); })();
        }
    }
    return TF_Print_Form5::eventFilter(watched, event);
}

} // namespace korva
