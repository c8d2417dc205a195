#pragma once

#include "host_connection.h"

#include "host_database_fixture.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/recording_clipboard_service.h"
#include "platform/ui/recording_message_box_service.h"

#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace korva::test {

// While it lives, runs `step` inside the loop of every modal window that
// opens (the window is handed over); `step` must close it.
class QuandoModal {
public:
    explicit QuandoModal(std::function<void(QWidget*)> step);
    int vezes() const { return vezes_; }
    const QStringList& janelas() const { return janelas_; }

private:
    QTimer timer_;
    std::function<void(QWidget*)> step_;
    int vezes_ = 0;
    bool dentro_ = false;
    QStringList janelas_;
};

// The module loaded (IniciaModulo) on a fresh host database, with the host's
// connection open in the "Default" session; attach() calls DBSync with it.
// Message boxes and the clipboard go to recording doubles. TearDown runs
// LibExit and drops the application object.
class ModuloComErro : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void attach();
    // Runs a statement on the host's connection (the one the module adopts).
    void exec(const QString& sql);
    QString scalar(const QString& sql);
    // Records `count` pending inconsistencies for the user "tester".
    void pendentes(int count, const QString& descricao = QStringLiteral("Conta contábil não encontrada"));

    // Clicks a button of a real module window whose guarded handler runs `handler`.
    void clicaBotaoQueFalha(std::function<void()> handler);

    static QString screenshotPath(const QString& name);

    QByteArray savedSettings_;
    HostDatabaseDir database;
    std::unique_ptr<host::HostConnection> hostConnection;
    RecordingMessageBoxService boxes;
    RecordingClipboardService clipboard;
    std::unique_ptr<ScopedMessageBoxService> boxesScope;
    std::unique_ptr<ScopedClipboardService> clipboardScope;
};

} // namespace korva::test
