#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace korva::test {

// xdotool (or another X tool) on the test display; its standard output.
// A tool still running after `ms` is stopped, so a test never hangs on it.
QString onDisplay(const QString& program, const QStringList& arguments, int ms = 30000);

// The id of the first window whose title matches `titlePattern` (a regular
// expression, as xdotool reads it), waiting up to `ms` for it; empty when none
// came.
QString windowTitled(const QString& titlePattern, int ms = 30000);

// Serves events until `condition` holds; false when `ms` pass first.
bool serveUntil(const std::function<bool()>& condition, int ms = 30000);

} // namespace korva::test
