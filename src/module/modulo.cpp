#include "modulo.h"

#include "forms/erro/tf_erro.h"
#include "reports/saldo_produzir/window/tf_rrelatorio_saldo_produzir.h"
#include "session/data_module_library.h"
#include "platform/exception.h"
#include "platform/format_settings.h"
#include "platform/ui/module_application.h"

namespace korva {

TDataModule_Library* DataModule_Library = nullptr;
TF_Erro* F_Erro = nullptr;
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
    ModuleApplication& app = ModuleApplication::instance();
    app.ensureQApplication();
    // Error window: created hidden at load, reused for every error.
    F_Erro = new TF_Erro();
    app.own(F_Erro);
    DataModule_Library = new TDataModule_Library();
    app.own(DataModule_Library);
    setModuleShortDateFormat(QStringLiteral("dd/mm/yyyy"));
}

void LibExit() {
    // Error window: the exception event goes back to the default box before
    // the window it names is freed.
    ModuleApplication::instance().clearExceptionHandler();
    liberaReferencia(F_Erro);
    liberaReferencia(DataModule_Library);
}

void FinalizaModulo() {
    LibExit();
    ModuleApplication::destroyInstance();
}

void DBSync(db::HandleId handle) {
    ModuleApplication& app = ModuleApplication::instance();
    app.mainWindow(); // the hidden top-level window: created by the first call
    // Error window: from here on every exception that escapes a handler of
    // the module's windows (the silent abort aside) is presented by F_Erro.
    app.setExceptionHandler([](const std::exception& e) {
        if (F_Erro != nullptr) F_Erro->Translate(nullptr, e);
    });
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
