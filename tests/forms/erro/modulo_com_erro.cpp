/*
 * A test fixture for the module's error handling. SetUp points the settings variable at a missing
 * file, opens a host connection to the test database, swaps the message box and clipboard services
 * for recorders, and starts the module; TearDown undoes these in reverse order. attach() hands the
 * connection to the module through DBSync. clicaBotaoQueFalha runs a handler from a guarded button
 * click in a throwaway window, and QuandoModal polls for modal windows opened meanwhile, running a
 * test step on each one so the test can inspect and close it.
 */
#include "modulo_com_erro.h"

#include "forms/base/tf_single_form5.h"
#include "module/modulo.h"
#include "platform/db/query.h"
#include "platform/ui/guarded.h"
#include "platform/ui/module_application.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace korva::test {

QuandoModal::QuandoModal(std::function<void(QWidget*)> step) : step_(std::move(step)) {
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        // Polls every 10 ms because a modal window runs its own event loop while the test is
        // blocked inside the click.
        QWidget* modal = QApplication::activeModalWidget();
        // dentro_ stops a step that waits or processes events from re-entering on the next tick
        // for the same window.
        if (modal == nullptr || dentro_) return;
        dentro_ = true;
        ++vezes_;
        janelas_.append(modal->objectName());
        step_(modal);
        // A modal window left open would keep the click from returning, so it is closed here and
        // the step is failed.
        if (modal->isVisible()) {
            ADD_FAILURE() << "the step left " << modal->objectName().toStdString() << " open";
            modal->close();
        }
        dentro_ = false;
    });
    timer_.start(10);
}

void ModuloComErro::SetUp() {
    // No stored settings of the machine reach the data module.
    savedSettings_ = qgetenv("KORVA_SETTINGS");
    // A file that does not exist, so the data module finds no stored settings.
    qputenv("KORVA_SETTINGS", "/nonexistent/korva/r201.conf");
    hostConnection = std::make_unique<host::HostConnection>(db::Engine::instance().defaultSession(),
                                                            QStringLiteral("SQLITE"), database.params());
    boxesScope = std::make_unique<ScopedMessageBoxService>(boxes);
    clipboardScope = std::make_unique<ScopedClipboardService>(clipboard);
    IniciaModulo();
}

void ModuloComErro::TearDown() {
    FinalizaModulo();
    // Windows released with deleteLater are destroyed before the recording services and connection
    // are removed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    clipboardScope.reset();
    boxesScope.reset();
    hostConnection.reset();
    if (savedSettings_.isEmpty())
        qunsetenv("KORVA_SETTINGS");
    else
        qputenv("KORVA_SETTINGS", savedSettings_);
}

void ModuloComErro::attach() { DBSync(hostConnection->handle()); }

void ModuloComErro::exec(const QString& sql) {
    db::Query q(QStringLiteral("Data_Base"));
    q.setText(sql);
    q.execSQL();
}

QString ModuloComErro::scalar(const QString& sql) {
    db::Query q(QStringLiteral("Data_Base"));
    q.setText(sql);
    q.open();
    return q.field(0).asString();
}

void ModuloComErro::pendentes(int count, const QString& descricao) {
    db::Query q(QStringLiteral("Data_Base"));
    // A recursive CTE yields i from 1 to :total. Each row gets user 'tester', company 1 + i % 3,
    // key i, document 'DOC-' || i, and the description followed by " #i".
    q.setText(QStringLiteral(
        "insert into korva_fis.inconsistencia_pendente "
        "(usuario, codigo_empresa, data, chave, especie, documento, descricao_erro) "
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < :total) "
        "select 'tester', 1 + i % 3, '2024-09-05 00:00:00', i, 'NF-e', 'DOC-' || i, :descricao || ' #' || i from n"));
    q.paramByName(QStringLiteral("total")).setAsInteger(count);
    q.paramByName(QStringLiteral("descricao")).setAsString(descricao);
    q.execSQL();
}

void ModuloComErro::clicaBotaoQueFalha(std::function<void()> handler) {
    TF_Single_Form5 janela;
    janela.setWindowTitle(QStringLiteral("Cadastro"));
    auto* botao = new QPushButton(QStringLiteral("Gravar"), janela.areaCliente());
    // The handler runs through connectGuarded, and the tests expect its exceptions to reach the
    // module's exception event.
    connectGuarded(botao, &QPushButton::clicked, &janela, [handler = std::move(handler)] { handler(); });
    janela.show();
    // The tests read their results right after this call, so any error window the handler opens
    // has been handled and closed by then. The window is destroyed on return.
    QTest::mouseClick(botao, Qt::LeftButton);
}

QString ModuloComErro::screenshotPath(const QString& name) {
    QDir().mkpath(QStringLiteral(KORVA_SCREENSHOT_DIR));
    return QDir(QStringLiteral(KORVA_SCREENSHOT_DIR)).filePath(name);
}

} // namespace korva::test
