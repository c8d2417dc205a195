// The module's shared library as the loader sees it: exactly the three
// entries of the host, with C names.
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

TEST(ModuleExports, DynamicSymbolTableHoldsExactlyTheThreeEntries) {
    const QString nm = QStandardPaths::findExecutable(QStringLiteral("nm"));
    if (nm.isEmpty()) GTEST_SKIP() << "nm (binutils) is not installed";
    QProcess tool;
    tool.start(nm, {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(KORVA_MODULE_PATH)});
    ASSERT_TRUE(tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    QStringList exported;
    for (const QString& line : QString::fromLocal8Bit(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts); // address, kind, name
        ASSERT_EQ(parts.size(), 3) << line.toStdString();
        EXPECT_EQ(parts[1], QStringLiteral("T")) << line.toStdString(); // code, global
        exported << parts[2];
    }
    exported.sort();
    EXPECT_EQ(exported, QStringList({"DBSync", "Ex_F_RRelatorioSaldoProduzir", "LibExit"}));
}

} // namespace
