#pragma once

#include "platform/db/engine.h"

#include <QPointer>

#include <cstdint>

namespace korva {

class TDataModule_Library;
class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_PesquisaGlobal5Report;
class TF_RRelatorioSaldoProduzir;

// Module-wide references, set at load and cleared by LibExit.
extern TDataModule_Library* DataModule_Library;
// Shared search dialogs, one instance each from load to LibExit.
extern TF_PesquisaGlobal* F_PesquisaGlobal;
extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
// The report window most recently created by the report entry.
extern QPointer<TF_RRelatorioSaldoProduzir> F_RRelatorioSaldoProduzir;

// Load: makes sure the application object and a QApplication exist, creates
// the module-wide objects (hidden, owned by the application object) and sets
// the module's short date format. No database access.
void IniciaModulo();

// Frees the module-wide objects in their order, clearing each reference
// before its object goes; a second call does nothing.
void LibExit();

// Unload: destroys the application object and what it still owns (modeless
// report windows among them).
void FinalizaModulo();

// The exported entries' work. Exceptions leave them to the caller.
void DBSync(db::HandleId handle);
void Ex_F_RRelatorioSaldoProduzir(bool modal);

} // namespace korva
