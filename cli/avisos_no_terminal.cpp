#include "avisos_no_terminal.h"

#include <cstdio>

namespace korva::cli {

void AvisosNoTerminal::avisa(TipoAviso /*tipo*/, const QString& texto) {
    ++avisados_;
    std::fprintf(stderr, "%s\n", texto.toUtf8().constData());
}

} // namespace korva::cli
