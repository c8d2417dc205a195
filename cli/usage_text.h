#pragma once

#include <QString>

// What `r201 --help` and `r201 --version` print. The manual page r201(1) is
// made from these texts at build time, so the two never differ.
namespace korva::cli {

// The usage lines, a description, every command's options (from the
// options the commands parse), the environment and the exit statuses.
QString usageText();
// "r201 VERSION", the package's version.
QString versionText();

} // namespace korva::cli
