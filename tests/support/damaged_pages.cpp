/*
 * Damages an embedded database file through a Python script that overwrites the root page of each
 * table and index with 0xff bytes.
 */
#include "damaged_pages.h"

#include "program_run.h"

#include <gtest/gtest.h>

namespace korva::test {

void damagePages(const QString& file) {
    // Page 1 and schema rows with rootpage 0 are left alone; page n begins at (n - 1) × page size,
    // so with 4096-byte pages root 3 begins at byte 8192.
    const ProgramRun run = runProgram(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sqlite3, sys\n"
                        "c = sqlite3.connect(sys.argv[1])\n"
                        "roots = [r[0] for r in c.execute('select rootpage from sqlite_master where rootpage > 1')]\n"
                        "size = c.execute('pragma page_size').fetchone()[0]\n"
                        "c.close()\n"
                        "f = open(sys.argv[1], 'r+b')\n"
                        "for root in roots:\n"
                        "    f.seek((root - 1) * size); f.write(b'\\xff' * size)\n"
                        "f.close()\n"),
         file});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
}

} // namespace korva::test
