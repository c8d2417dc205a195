#pragma once

#include <QString>

#include <cstdint>

namespace korva {

enum class TipoAviso : std::uint8_t { Informacao, Atencao };

// How the R201 core tells the user why a run stops or what it left out. The
// filter window shows a message box; the batch tool writes a line to standard
// error. `avisa` returns once the user has been told.
class AvisosSaldoProduzir {
public:
    virtual ~AvisosSaldoProduzir() = default;
    virtual void avisa(TipoAviso tipo, const QString& texto) = 0;
};

} // namespace korva
