#pragma once

#include "janela_fixture.h"

#include <QTest>

namespace korva::test {

// The R201 window shown and active on the test desktop; skipped where no X
// server with a window manager runs.
class JanelaAtivaNoDesktop : public JanelaSaldoProduzir {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("KORVA_TEST_DISPLAY"))
            GTEST_SKIP() << "no X server with a window manager (KORVA_TEST_DISPLAY; ./run test starts one)";
        JanelaSaldoProduzir::SetUp();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    }
};

} // namespace korva::test
