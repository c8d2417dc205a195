#pragma once

#include "reports/saldo_produzir/core/avisos_saldo_produzir.h"

namespace korva::test {

// For tests that run the R201 core for its rows and read no message.
class AvisosIgnorados final : public AvisosSaldoProduzir {
public:
    void avisa(TipoAviso, const QString&) override {}
};

} // namespace korva::test
