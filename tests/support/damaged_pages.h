#pragma once

#include <QString>

namespace korva::test {

// Overwrites the first page of every table and index of an embedded database
// file with bytes no page can hold; the file's schema on page 1 stays
// readable, so the file opens and the first statement that reads a table
// meets the damage. Fails the test when the file cannot be damaged.
void damagePages(const QString& file);

} // namespace korva::test
