#include "modulo.h"

#include "forms/search/tf_pesquisa_global.h"
#include "forms/search/tf_pesquisa_global2.h"
#include "forms/search/tf_pesquisa_global5.h"
#include "forms/search/tf_pesquisa_global5_report.h"
#include "reports/saldo_produzir/window/tf_rrelatorio_saldo_produzir.h"
#include "session/data_module_library.h"
#include "platform/exception.h"
#include "platform/format_settings.h"
#include "platform/ui/module_application.h"

namespace korva {

TDataModule_Library* DataModule_Library = nullptr;
// Shared search dialogs.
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
    // Shared search dialogs, hidden until a report window opens one.
    F_PesquisaGlobal = new TF_PesquisaGlobal();
    app.own(F_PesquisaGlobal);
    F_PesquisaGlobal2 = new TF_PesquisaGlobal2();
    app.own(F_PesquisaGlobal2);
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5();
    app.own(F_PesquisaGlobal5);
    F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report();
    app.own(F_PesquisaGlobal5Report);
    DataModule_Library = new TDataModule_Library();
    app.own(DataModule_Library);
    setModuleShortDateFormat(QStringLiteral("dd/mm/yyyy"));
}

void LibExit() {
    // Shared search dialogs, in their order.
    liberaReferencia(F_PesquisaGlobal);
    liberaReferencia(F_PesquisaGlobal2);
    liberaReferencia(F_PesquisaGlobal5);
    liberaReferencia(F_PesquisaGlobal5Report);
    liberaReferencia(DataModule_Library);
}

void FinalizaModulo() {
    LibExit();
    ModuleApplication::destroyInstance();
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
