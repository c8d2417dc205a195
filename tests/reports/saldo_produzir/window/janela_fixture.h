#pragma once

#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/i18n/language_dispatcher.h"
#include "platform/ui/recording_message_box_service.h"
#include "platform/ui/recording_print_dialog_service.h"
#include "reports/saldo_produzir/window/tf_rrelatorio_saldo_produzir.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace korva::test {

// The R201 window on a small demo database (built once per run, user
// "tester", every company granted, company 1 the session's company), shown on
// the offscreen screen with the local clock at 28/06/2024 10:00, the demo
// data's last day. Message boxes and the print dialog are test doubles.
class JanelaSaldoProduzir : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static QString demoDir();

protected:
    void SetUp() override;
    void TearDown() override;

    // The first message texts shown so far.
    QStringList mensagens() const;
    // Types into a line edit as a person does, then leaves it with Tab.
    void digita(QWidget* edit, const QString& text);
    // Clicks a button with the mouse, as a person does.
    static void clica(QWidget* button);
    // The text of a PDF, by pdftotext in reading layout.
    static QString textoPdf(const QString& file);
    // Saves the window's picture under the build folder's screenshots.
    static QString salvaTela(QWidget* window, const QString& name);

    std::unique_ptr<db::Database> database;
    RecordingMessageBoxService caixas;
    std::unique_ptr<ScopedMessageBoxService> usaCaixas;
    RecordingPrintDialogService impressoras;
    std::unique_ptr<ScopedPrintDialogService> usaImpressoras;
    TestClock relogio{DateTime::fromParts(2024, 6, 28, 10, 0, 0)};
    std::unique_ptr<ScopedClock> usaRelogio;
    LanguageDispatcher idiomas{{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}};
    std::unique_ptr<TF_RRelatorioSaldoProduzir> janela;
    QTemporaryDir saida;
};

// While it lives, runs `step` once, inside the modal loop of the first modal
// window for which `isTarget` holds (a modal call serves this timer). A
// window left open by a failing step is closed after 30 s, so a test never
// hangs; the watch ends with the object, so it never reaches another test.
class QuandoModal {
public:
    QuandoModal(std::function<bool(QWidget*)> isTarget, std::function<void(QWidget*)> step);
    ~QuandoModal();
    QuandoModal(const QuandoModal&) = delete;
    QuandoModal& operator=(const QuandoModal&) = delete;
    bool ran() const { return ran_; }

    template <typename W> static bool is(QWidget* w) { return qobject_cast<W*>(w) != nullptr; }

private:
    QWidget* visibleTarget() const;

    std::function<bool(QWidget*)> isTarget_;
    std::function<void(QWidget*)> step_;
    QTimer* poll_;
    QTimer* guard_;
    bool ran_ = false;
};

} // namespace korva::test
