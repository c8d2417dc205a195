#pragma once

#include "progress_line.h"

#include "reports/saldo_produzir/core/avisos_saldo_produzir.h"

namespace korva::cli {

// The report's messages in the batch tool: one line each on standard error,
// the text alone (its words already say whether it is a warning), written
// above the run's progress line.
class AvisosNoTerminal final : public AvisosSaldoProduzir {
public:
    explicit AvisosNoTerminal(ProgressLine& progress) : progress_(progress) {}
    void avisa(TipoAviso tipo, const QString& texto) override;
    int avisados() const { return avisados_; }

private:
    ProgressLine& progress_;
    int avisados_ = 0;
};

} // namespace korva::cli
