#pragma once

#include "platform/db/engine.h"

#include <QMainWindow>

#include <functional>

namespace korva::host {

class ModuleLibrary;

// The host's main window: a menu that offers R201 modal and modeless. Every
// call into the module is made here, and what a call raises is shown in a
// message box (the exported entries catch nothing themselves). Closing the
// window ends the program, also while modeless report windows are open.
class HostWindow final : public QMainWindow {
    Q_OBJECT
public:
    HostWindow(ModuleLibrary& module, db::HandleId handle, const QString& description);

    // DBSync with the host's handle; false (after the message) when it failed.
    bool attach();
    void openReport(bool modal);
    // LibExit; false (after the message) when it failed.
    bool release();
    // Opens the report and saves a PNG of the window that opened (for a modal
    // call, the modal window, which is then closed); with `describe`, also
    // prints what the picture shows as text (describeWindow). False when no
    // window opened or the file could not be written.
    bool openReportForScreenshot(bool modal, const QString& file, bool describe = false);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool callModule(const QString& entry, const std::function<void()>& call);

    ModuleLibrary& module_;
    db::HandleId handle_;
};

} // namespace korva::host
