#pragma once

#include "platform/report/report.h"
#include "reports/saldo_produzir/core/relatorio_saldo_produzir_captions.h"

#include <memory>

namespace korva {

// RB_Relatorio: the printed form of report R201 with its two print-time
// handlers. It lives as long as its window; the window updates captions()
// before each generation. The logo is loaded once (until esqueceLogotipo),
// and the description footer's visibility carries over from one generation
// to the next.
class RelatorioSaldoProduzirReport {
public:
    explicit RelatorioSaldoProduzirReport(RelatorioSaldoProduzirCaptions captions);
    RelatorioSaldoProduzirReport(const RelatorioSaldoProduzirReport&) = delete;
    RelatorioSaldoProduzirReport& operator=(const RelatorioSaldoProduzirReport&) = delete;

    korva::report::Report& report() { return report_; }
    RelatorioSaldoProduzirCaptions& captions() { return captions_; }

    // The next generation reads the logo again (another company's).
    void esqueceLogotipo() { ppImage1Tag_ = 0; }

    // Bound to the report's before-print event: fills the heading captions.
    void RB_RelatorioBeforePrint();
    // Bound to the product footer's before-print event: decides the subtotal.
    void ppGroupFooterBand2BeforePrint();

    korva::report::Group& ppGroup2() { return *ppGroup2_; } // product, the outer group
    korva::report::Group& ppGroup1() { return *ppGroup1_; } // description, the inner group

private:
    void buildLayout();

    RelatorioSaldoProduzirCaptions captions_;
    korva::report::Report report_;
    korva::report::Group* ppGroup2_ = nullptr;
    korva::report::Group* ppGroup1_ = nullptr;
    int ppImage1Tag_ = 0; // 1 once the logo has been tried
};

std::unique_ptr<RelatorioSaldoProduzirReport>
buildRelatorioSaldoProduzirReport(const RelatorioSaldoProduzirCaptions& captions);

} // namespace korva
