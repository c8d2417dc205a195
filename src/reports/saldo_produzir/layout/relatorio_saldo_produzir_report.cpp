/*
 * Fills the printed report's heading from captions_ just before each generation, and at the
 * product footer decides whether subtotals print. The window must fill captions_ before generation
 * starts, since both handlers read it. The logo is read at most once until the tag is reset:
 * ppImage1Tag_ is set before the read is attempted.
 */
#include "relatorio_saldo_produzir_report.h"

#include "platform/report/check_box.h"
#include "platform/report/image_element.h"
#include "platform/report/label.h"

namespace korva {

using namespace korva::report;

RelatorioSaldoProduzirReport::RelatorioSaldoProduzirReport(RelatorioSaldoProduzirCaptions captions)
    : captions_(std::move(captions)) {
    // The layout is built after captions_ is moved in, so every element the handlers look up by
    // name exists before the first print.
    buildLayout();
}

void RelatorioSaldoProduzirReport::RB_RelatorioBeforePrint() {
    report_.element<Label>(QStringLiteral("ppNomeUsuario")).setCaption(QStringLiteral("Usuário: ") + captions_.usuario);

    auto& logo = report_.element<ImageElement>(QStringLiteral("ppImage1"));
    if (logo.isVisible() && ppImage1Tag_ == 0) {
        ppImage1Tag_ = 1;
        try {
            if (captions_.logotipo) logo.setImage(captions_.logotipo());
        } catch (...) {
            // A logo that cannot be read leaves the header without it; later runs do not retry.
            logo.setImage(QImage());
        }
    }

    report_.element<Label>(QStringLiteral("ppLblEmpresa")).setCaption(captions_.empresa);
    report_.element<Label>(QStringLiteral("ppLblDataBase")).setCaption(captions_.dataBase);
    report_.element<Label>(QStringLiteral("ppLblProduto")).setCaption(captions_.cabecalhoProduto);
    report_.element<Label>(QStringLiteral("ppLblSif")).setCaption(captions_.cabecalhoSIF);
    report_.element<Label>(QStringLiteral("pplblPeriodo"))
        .setCaption(captions_.dataInicial + QStringLiteral(" à ") + captions_.dataFinal);
    report_.element<Label>(QStringLiteral("ppLblDocOrigem")).setCaption(textoDocumentoOrigem(captions_));
    report_.element<Label>(QStringLiteral("pplblOrdemRecebimento")).setCaption(textoOrdemRecebimento(captions_));

    // The yes and no boxes always show opposite states. The product footer follows the same flag
    // here, before its own handler narrows it further.
    report_.element<CheckBox>(QStringLiteral("myChkSim")).setChecked(captions_.subtotais);
    ppGroup2_->footer().setVisible(captions_.subtotais);
    report_.element<CheckBox>(QStringLiteral("myChkNao")).setChecked(!captions_.subtotais);
}

void RelatorioSaldoProduzirReport::ppGroupFooterBand2BeforePrint() {
    ppGroup1_->footer().setVisible(captions_.subtotais);
    // With subtotals on, a product with a single detail row gets no subtotal: detailCount() of 1
    // keeps the footer hidden, and 2 shows it.
    ppGroup2_->footer().setVisible(captions_.subtotais && ppGroup2_->detailCount() > 1);
}

std::unique_ptr<RelatorioSaldoProduzirReport>
buildRelatorioSaldoProduzirReport(const RelatorioSaldoProduzirCaptions& captions) {
    return std::make_unique<RelatorioSaldoProduzirReport>(captions);
}

} // namespace korva
