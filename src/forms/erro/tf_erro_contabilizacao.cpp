// The accounting-posting branch of TF_Erro::Translate: record the posting's
// inconsistencies on the server, list them, and clear them again in every case.
#include "tf_erro.h"

#include "tf_processar_contabilizacao_inconsistencia.h"

#include "platform/db/query.h"
#include "platform/ui/module_application.h"

#include <QtGlobal>

#include <exception>
#include <memory>

namespace korva {

namespace {

// Each block is one line, as the server expects it, run by a statement of its own.
const QString kGravaInconsistencia = QStringLiteral("BEGIN") +
                                     QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") +
                                     QStringLiteral("END;");
const QString kZeraInconsistencia =
    QStringLiteral("BEGIN") + QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;") +
    QStringLiteral("  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;");

void executaBloco(const QString& bloco) {
    db::Query q(QStringLiteral("Data_Base")); // freed on every way out
    q.setText(bloco);
    q.execSQL();
}

// Clears the server's inconsistency records when the handling ends, however
// it ends. When the listing has failed, that failure is the one the caller
// gets and a failure of the clearing is only logged; otherwise a failure of
// the clearing reaches the caller.
class LimpezaInconsistencias {
public:
    LimpezaInconsistencias() : pendentes_(std::uncaught_exceptions()) {}
    ~LimpezaInconsistencias() noexcept(false) {
        try {
            executaBloco(kZeraInconsistencia);
        } catch (const std::exception& e) {
            if (std::uncaught_exceptions() > pendentes_) {
                qWarning("Clearing the accounting inconsistencies failed too: %s", e.what());
                return;
            }
            throw;
        }
    }
    LimpezaInconsistencias(const LimpezaInconsistencias&) = delete;
    LimpezaInconsistencias& operator=(const LimpezaInconsistencias&) = delete;

private:
    int pendentes_;
};

// Releases the window once the pending events are handled, as a window
// closing from inside its own handlers must be.
struct LiberaDepois {
    void operator()(QObject* janela) const noexcept { janela->deleteLater(); }
};

} // namespace

void TF_Erro::processaContabilizacao() {
    executaBloco(kGravaInconsistencia);
    const LimpezaInconsistencias limpeza;
    // Declared after the clearing guard: released first, then the records are cleared.
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia, LiberaDepois> janela(
        new TF_ProcessarContabilizacaoInconsistencia());
    ModuleApplication::instance().own(janela.get());
    F_ProcessarContabilizacaoInconsistencia = janela.get();
    janela->reabreInconsistencias();
    if (!janela->Q_Inconsistencia.isEmpty()) janela->exec();
}

} // namespace korva
