#include "modulo.h"
#include "unidades_declaracao.h"

#include "forms/search/tf_pesquisa_global.h"
#include "forms/search/tf_pesquisa_global2.h"
#include "forms/search/tf_pesquisa_global5.h"
#include "forms/search/tf_pesquisa_global5_report.h"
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
template <typename T> void liberaReferencia(T*& referencia) {
    T* objeto = referencia;
    referencia = nullptr;
    delete objeto;
}

// Tells the unload routine whether the process is ending. When a host calls
// exit() without unloading the module, the destructors of statics (this one,
// Qt's own) run first and the unload routine after them: the module then
// leaves its objects to the system instead of destroying windows on a torn
// down Qt. On a real unload this library outlives the module's routine, so
// the flag is still clear.
bool gProcessoTerminando = false;
struct SentinelaDeSaida {
    ~SentinelaDeSaida() { gProcessoTerminando = true; }
} gSentinelaDeSaida;

} // namespace

void IniciaModulo() {
    // SOAP declarations and JSON field maps: the units' initializations, before the start-up proper.
    IniciaUnidadesDeclaracao();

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
    // Error window: created hidden at load, reused for every error.
    F_Erro = new TF_Erro();
    app.own(F_Erro);
    // The application object is the data module's one owner; the global only
    // names it, and is cleared whenever the object goes (LibExit, unload, or
    // the host's QApplication going first).
    DataModule_Library = new TDataModule_Library();
    QObject::connect(DataModule_Library, &QObject::destroyed, [] { DataModule_Library = nullptr; });
    app.own(DataModule_Library);
    setModuleShortDateFormat(QStringLiteral("dd/mm/yyyy"));
}

void LibExit() {
    // Shared search dialogs, in their order.
    liberaReferencia(F_PesquisaGlobal);
    liberaReferencia(F_PesquisaGlobal2);
    liberaReferencia(F_PesquisaGlobal5);
    liberaReferencia(F_PesquisaGlobal5Report);
    // Error window: the exception event goes back to the default box before
    // the window it names is freed.
    ModuleApplication::instance().clearExceptionHandler();
    liberaReferencia(F_Erro);
    liberaReferencia(DataModule_Library);
}

void FinalizaModulo() {
    if (gProcessoTerminando) return;
    LibExit();
    ModuleApplication::destroyInstance();

    // SOAP declarations and JSON field maps: the units' finalizations, then the SOAP run time's.
    FinalizaUnidadesDeclaracao();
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
