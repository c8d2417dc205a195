// The module's shared library: three entries with C linkage for the host and
// the load and unload routines. Everything else lives in the libraries below.
#include "modulo.h"

#include <cstdint>

extern "C" {

// Only the second argument is read: the host's database handle.
void DBSync(std::uint32_t /*reserved1*/, std::uint32_t handle, std::uint32_t /*reserved3*/) { korva::DBSync(handle); }

// `modal` is one byte: 0 modeless, any other value modal.
void Ex_F_RRelatorioSaldoProduzir(std::uint32_t /*reserved*/, std::uint8_t modal) {
    korva::Ex_F_RRelatorioSaldoProduzir(modal != 0);
}

void LibExit() { korva::LibExit(); }

} // extern "C"

namespace {

// Runs when the host loads the library (after the libraries it depends on
// have initialised) and when it unloads it.
__attribute__((constructor)) void carregaModulo() { korva::IniciaModulo(); }
__attribute__((destructor)) void descarregaModulo() { korva::FinalizaModulo(); }

} // namespace
