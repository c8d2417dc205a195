#include "modulo.h"
#include "unidades_declaracao.h"

#include "reports/saldo_produzir/window/tf_rrelatorio_saldo_produzir.h"
#include "session/data_module_library.h"
#include "platform/exception.h"
#include "platform/format_settings.h"
#include "platform/ui/module_application.h"

namespace korva {

TDataModule_Library* DataModule_Library = nullptr;
QPointer<TF_RRelatorioSaldoProduzir> F_RRelatorioSaldoProduzir;

namespace {

// Clears the reference first, so it never names an object being destroyed.
template <typename T>
void liberaReferencia(T*& referencia) {
    T* objeto = referencia;
    referencia = nullptr;
    delete objeto;
}

} // namespace

void IniciaModulo() {
    // SOAP declarations and JSON field maps: the units' initializations, before the start-up proper.
    IniciaUnidadesDeclaracao();

    ModuleApplication& app = ModuleApplication::instance();
    app.ensureQApplication();
    DataModule_Library = new TDataModule_Library();
    app.own(DataModule_Library);
    setModuleShortDateFormat(QStringLiteral("dd/mm/yyyy"));
}

void LibExit() {
    liberaReferencia(DataModule_Library);
}

void FinalizaModulo() {
    LibExit();
    ModuleApplication::destroyInstance();

    // SOAP declarations and JSON field maps: the units' finalizations, then the SOAP run time's.
    FinalizaUnidadesDeclaracao();
}

void DBSync(db::HandleId handle) {
    ModuleApplication& app = ModuleApplication::instance();
    app.mainWindow(); // the hidden top-level window: created by the first call
    if (DataModule_Library == nullptr)
        throw Exception(QStringLiteral("The module has been released (LibExit); load it again"));
    DataModule_Library->adoptHostSession(handle);
}

void Ex_F_RRelatorioSaldoProduzir(bool modal) {
    auto* janela = new TF_RRelatorioSaldoProduzir();
    ModuleApplication::instance().own(janela);
    F_RRelatorioSaldoProduzir = janela;
    janela->AbreRelatorio(modal);
}

} // namespace korva
