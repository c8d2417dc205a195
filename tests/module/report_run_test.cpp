// The host's road to a report: the module loaded with dlopen, DBSync, R201
// opened modally from the exported entry, its filters typed, Visualiza
// clicked, the preview checked and closed, the window closed and LibExit.
#include "hosted_module.h"

#include "forms/preview/preview_search.h"
#include "forms/preview/tf_preview.h"
#include "forms/print_form/speed_button.h"
#include "module/modulo.h"
#include "platform/clock.h"
#include "platform/ui/recording_message_box_service.h"
#include "r201_fixture.h"
#include "reports/saldo_produzir/window/date_edit.h"
#include "reports/saldo_produzir/window/tf_rrelatorio_saldo_produzir.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

namespace korva::test {
namespace {

// Polls the event loop that a modal call serves until `ready` holds, then
// runs `step` there; gives up (and fails) after 30 s so a test never hangs.
void noLaçoModal(const std::function<bool()>& ready, const std::function<void()>& step) {
    auto* poll = new QTimer;
    auto* elapsed = new int(0);
    QObject::connect(poll, &QTimer::timeout, [poll, elapsed, ready, step] {
        *elapsed += 10;
        if (!ready() && *elapsed < 30000) return;
        poll->stop();
        poll->deleteLater();
        delete elapsed;
        if (ready())
            step();
        else
            ADD_FAILURE() << "the expected window did not show";
    });
    poll->start(10);
}

// The visible window of type W (the offscreen platform activates none, so
// the modal one is found among the top-level windows).
template <typename W> W* modalAtivo() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<W*>(w); found && found->isVisible()) return found;
    return nullptr;
}

// Its own suite: a fresh database and a module loaded for this road alone,
// since it ends with LibExit.
class HostReportRun : public HostedModule {};

TEST_F(HostReportRun, HostOpensR201TypesTheFiltersAndPreviewsTheReport) {
    R201Builder dados(database().path());
    dados.company(7, QStringLiteral("Frigorífico do Hospedeiro"));
    dados.product(7001, QStringLiteral("Costela Hospedeira"));
    dados.product(7002, QStringLiteral("Paleta Hospedeira"));
    dados.supplier(7500, 7123);
    dados.order({.id = 7700,
                 .company = 7,
                 .supplier = 7500,
                 .received = "2024-06-10",
                 .certificateType = "NF",
                 .certificate = "77"});
    dados.tracked({.id = 77000, .order = 7700, .slaughter = "2024-06-09"});
    dados.receivedBox({.tracked = 77000, .product = 7001, .weight = 12.5});
    dados.receivedBox({.tracked = 77000, .product = 7002, .weight = 30});
    exec(QStringLiteral("insert into korva.usuario_empresa (usuario, codigo_empresa) values ('%1', 7)")
             .arg(QString::fromLatin1(kUser)));

    module().DBSync(hostHandle());
    exec(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(7); END;"));
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService boxService(boxes);
    db::Engine::instance().setServerClock([] { return DateTime::fromParts(2024, 6, 28, 10, 0, 0); });
    const TestClock local(DateTime::fromParts(2024, 6, 28, 10, 0, 0));
    const ScopedClock localClockInUse(local);

    QString achado;
    int paginas = 0;
    noLaçoModal([] { return modalAtivo<TF_RRelatorioSaldoProduzir>() != nullptr; },
                [&] {
                    TF_RRelatorioSaldoProduzir* janela = modalAtivo<TF_RRelatorioSaldoProduzir>();
                    // the base date field: select all and type over it
                    janela->edtDataInicial->setFocus(Qt::TabFocusReason);
                    janela->edtDataInicial->selectAll();
                    QTest::keyClicks(janela->edtDataInicial, QStringLiteral("01062024"));
                    janela->memoProduto->setFocus(Qt::TabFocusReason);
                    QTest::keyClicks(janela->memoProduto, QStringLiteral("7001"));
                    QTest::keyClick(janela->memoProduto, Qt::Key_Return);
                    QTest::keyClicks(janela->memoProduto, QStringLiteral("7002"));
                    noLaçoModal([] { return modalAtivo<TF_Preview>() != nullptr; },
                                [&] {
                                    // The offscreen platform activates no window: enter the page box
                                    // as the user would, which starts generation.
                                    TF_Preview* preview = modalAtivo<TF_Preview>();
                                    QTimer::singleShot(0, preview, [preview] { preview->NumEdit1Enter(); });
                                });
                    noLaçoModal(
                        [] {
                            auto* p = modalAtivo<TF_Preview>();
                            return p && p->generationDone();
                        },
                        [&] {
                            TF_Preview* preview = modalAtivo<TF_Preview>();
                            paginas = preview->pageCount();
                            preview->edtLocalizar->setText(QStringLiteral("Costela Hospedeira"));
                            // The search starts once typing pauses.
                            EXPECT_TRUE(QTest::qWaitFor([preview] { return !preview->search().searching(); }, 20000));
                            achado = preview->lblLocalizar->text();
                            preview->close();
                        });
                    QTest::mouseClick(janela->B_Visualiza, Qt::LeftButton);
                    janela->close();
                });
    module().Ex_F_RRelatorioSaldoProduzir(1);
    db::Engine::instance().setServerClock(nullptr);

    EXPECT_TRUE(boxes.shown().empty()) << boxes.last().text.toStdString();
    EXPECT_EQ(paginas, 1);
    EXPECT_THAT(achado.toStdString(), ::testing::StartsWith("1 de "));
    EXPECT_TRUE(F_RRelatorioSaldoProduzir.isNull());
    module().LibExit();
    EXPECT_EQ(DataModule_Library, nullptr);
}

} // namespace
} // namespace korva::test
