#pragma once

#include "forms/search/search_instances.h"
#include "platform/db/engine.h"

#include <QPointer>

#include <cstdint>

namespace korva {

class TDataModule_Library;
class TF_Erro;
class TF_RRelatorioSaldoProduzir;

// Module-wide references, set at load and cleared by LibExit.
extern TDataModule_Library* DataModule_Library;
// The error window; its Translate is the exception event from DBSync on.
extern TF_Erro* F_Erro;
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
