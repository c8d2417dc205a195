#pragma once

#include <QString>

namespace korva::host {

// Whether a start-up error is shown in a message box besides its line on
// standard error: when standard error is not a terminal (the program was
// started from the desktop's menu, and the line goes to a log nobody reads)
// and a person can see windows (not the offscreen platform, not an
// unattended --screenshot run, whose boxes must not wait for anybody).
bool startErrorsInMessageBox(bool stderrIsTerminal, const QString& platformName, bool unattended);

// Whether Qt's platform `platformName` puts windows where a person sees them.
bool windowsSeen(const QString& platformName);

// Tells a person why korva-host cannot go on: "korva-host: message" on
// standard error, and a message box in `language` where
// startErrorsInMessageBox says so for this process.
class StartErrors {
public:
    explicit StartErrors(bool unattended) : unattended_(unattended) {}

    void setLanguage(int language) { language_ = language; }
    bool inMessageBox() const;
    // The box alone (the caller writes the line itself, as runProgram does).
    void showBox(const QString& message) const;
    // The line and, where it goes, the box.
    void report(const QString& message) const;

private:
    bool unattended_;
    int language_ = 1;
};

} // namespace korva::host
