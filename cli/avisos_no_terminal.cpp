/*
 * Counts each message and passes its text to the progress line.
 */
#include "avisos_no_terminal.h"

namespace korva::cli {

void AvisosNoTerminal::avisa(TipoAviso /*tipo*/, const QString& texto) {
    ++avisados_;
    progress_.message(texto.toUtf8());
}

} // namespace korva::cli
