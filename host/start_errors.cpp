/*
 * Reports start-up failures as a line on standard error and, only for a person at a desktop, also
 * as a message box. The decision is split into pure functions of the terminal flag, the platform
 * name and the unattended flag, and StartErrors feeds them the live process state.
 */
#include "start_errors.h"

#include "host_texts.h"

#include "platform/ui/message_box.h"

#include <QGuiApplication>

#include <cstdio>

#include <unistd.h>

namespace korva::host {

bool windowsSeen(const QString& platformName) {
    // An empty name, "offscreen" and any name that begins with "minimal" count as unseen.
    return !platformName.isEmpty() && platformName != QLatin1String("offscreen") &&
           !platformName.startsWith(QLatin1String("minimal"));
}

bool startErrorsInMessageBox(bool stderrIsTerminal, const QString& platformName, bool unattended) {
    return !stderrIsTerminal && windowsSeen(platformName) && !unattended;
}

bool StartErrors::inMessageBox() const {
    // Without a QGuiApplication instance there is never a box, because the platform name cannot be
    // asked and no widget can be shown.
    return QGuiApplication::instance() != nullptr &&
           startErrorsInMessageBox(::isatty(STDERR_FILENO) == 1, QGuiApplication::platformName(), unattended_);
}

void StartErrors::showBox(const QString& message) const {
    if (inMessageBox()) showMessage(message, hostText(HostText::StartErrorTitle, language_), MessageIcon::Error);
}

void StartErrors::report(const QString& message) const {
    std::fprintf(stderr, "korva-host: %s\n", message.toLocal8Bit().constData());
    // Flushed before the box, so the line is already out while the modal box waits.
    std::fflush(stderr);
    showBox(message);
}

} // namespace korva::host
