#include "tf_rrelatorio_saldo_produzir.h"

#include "library/session_lookups.h"
#include "platform/clock.h"
#include "platform/ui/message_box.h"

#include <memory>

namespace korva {

TF_RRelatorioSaldoProduzir::TF_RRelatorioSaldoProduzir(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_RRelatorioSaldoProduzir"));
    setWindowTitle(QStringLiteral("R201 - Relatório de Saldo a Produzir"));
    resize(490, 377);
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

} // namespace korva
