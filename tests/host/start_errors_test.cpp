// Where a start error goes: a message box besides the line on standard
// error only where a person sees windows and would not see the line.
#include "start_errors.h"

#include <gtest/gtest.h>

namespace korva::host {
namespace {

TEST(StartErrors, AMessageBoxOnlyWhereAPersonSeesWindowsAndNotTheLine) {
    const struct {
        bool terminal;
        const char* platform;
        bool unattended;
        bool box;
    } cases[] = {
        {false, "xcb", false, true},        // started from the desktop's menu
        {false, "wayland", false, true},    //
        {true, "xcb", false, false},        // started from a terminal: the line is seen
        {false, "xcb", true, false},        // --screenshot: nobody waits at it
        {false, "offscreen", false, false}, // tests, scripts: no window is seen
        {false, "minimal", false, false},   //
        {false, "", false, false},          // no platform yet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.platform << " terminal " << c.terminal << " unattended " << c.unattended);
        EXPECT_EQ(startErrorsInMessageBox(c.terminal, QString::fromLatin1(c.platform), c.unattended), c.box);
    }
}

} // namespace
} // namespace korva::host
