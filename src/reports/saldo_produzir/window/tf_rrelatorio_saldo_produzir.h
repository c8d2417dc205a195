#pragma once

#include "forms/print_form/tf_print_form5.h"
#include "reports/saldo_produzir/core/avisos_saldo_produzir.h"
#include "reports/saldo_produzir/core/relatorio_saldo_produzir.h"
#include "reports/saldo_produzir/layout/relatorio_saldo_produzir_report.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace korva {

class DateEdit;
class LanguageDispatcher;

// The R201 filter window: company, receiving period, base date, product and
// SIF lists, document type and number, receiving order and the subtotal
// option; Visualiza previews the report and Imprime prints it. The checks,
// the filter lists and the balance query are the report core's; the window
// fills the core's filter value from its controls and shows its messages.
//
// AbreRelatorio shows it modelessly at once, or modally after checking that
// the server's clock and the local one agree.
class TF_RRelatorioSaldoProduzir : public TF_Print_Form5 {
    Q_OBJECT
public:
    // `dispatcher` null means the module's language dispatcher.
    explicit TF_RRelatorioSaldoProduzir(QWidget* parent = nullptr, LanguageDispatcher* dispatcher = nullptr);
    ~TF_RRelatorioSaldoProduzir() override;

    // Modeless: shows the window and returns. Modal: when the clocks differ
    // by more than three hours, warns and never shows the window; otherwise
    // shows it and waits until it closes. A modal window is freed here in
    // both cases, so the caller must not use it afterwards.
    void AbreRelatorio(bool modal);

    // True when the clocks differ by more than three hours (0.125 day); a
    // difference of exactly three hours passes.
    static bool relogiosDivergem(double servidor, double local);

    // The filter value the controls hold now (the company is the selector's key).
    FiltroSaldoProduzir filtro() const;

    // Components, named as the window's design names them.
    QComboBox* DBLookupComboBox1 = nullptr;
    DateEdit* edtDataInicial = nullptr;
    DateEdit* edtDataFinal = nullptr;
    DateEdit* edtDataBase = nullptr;
    QPlainTextEdit* memoProduto = nullptr;
    QToolButton* btnProduto = nullptr;
    QPlainTextEdit* MemoSIF = nullptr;
    QToolButton* btnSIF = nullptr; // the SIF search, beyond the original's design
    QComboBox* cmbTipoCertificad = nullptr;
    QLineEdit* Edt_NumeroCertificado = nullptr;
    QLineEdit* edtOrdemRecebimento = nullptr;
    QToolButton* bOrdemRecebimento = nullptr;
    QLabel* lblOrdemRecebimento = nullptr;
    QCheckBox* ckbIncluirSubtotalProduto = nullptr;

    // Q_Empresa and Q_RelatorioSaldoProduzir are the core's.
    RelatorioSaldoProduzir& nucleo() { return *nucleo_; }
    // RB_Relatorio: the printed form, alive as long as the window.
    RelatorioSaldoProduzirReport& RB_Relatorio() { return *RB_Relatorio_; }

    // Handlers, as the design binds them.
    void FormShow(QObject* Sender) override;
    void B_ImprimeClick(QObject* Sender) override;
    void btnProdutoClick();
    void btnSIFClick();
    void bOrdemRecebimentoClick(QObject* Sender);
    void edtOrdemRecebimentoKeyDown(int key);
    void edtOrdemRecebimentoExit(QObject* Sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class AvisosNaJanela;

    void buildControls();
    void ordenaTab();
    void ligaControles();
    void carregaEmpresas();
    double empresaSelecionada() const;
    QString empresaTexto() const;
    void preparaLegendas();
    // The receiving-order check: "0" is every order and passes; anything else
    // must be an order of the chosen company, whose supplier the label then
    // shows. False, the label emptied and, when `avisar`, a warning shown,
    // for an order the report cannot be run for.
    bool confereOrdemRecebimento(bool avisar);

    std::unique_ptr<AvisosSaldoProduzir> avisos_;
    std::unique_ptr<RelatorioSaldoProduzir> nucleo_;
    std::unique_ptr<RelatorioSaldoProduzirReport> RB_Relatorio_;
    // Relatorio: the report that the run prints or previews.
    RelatorioSaldoProduzirReport* Relatorio = nullptr;
    double empresaDoLogotipo_ = 0; // the company whose logo the report holds
};

} // namespace korva
