// The batch tool runs on servers without a display: it must not load the
// widget or print-support libraries, directly or through a library of ours.
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(BatchToolLibraries, TheToolLoadsNoWidgetOrPrinterLibrary) {
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(R201_PROGRAM)});
    ASSERT_TRUE(ldd.waitForFinished(60000));
    ASSERT_EQ(ldd.exitCode(), 0) << ldd.readAllStandardError().toStdString();
    const QString loaded = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    ASSERT_TRUE(loaded.contains(QStringLiteral("libQt6Gui"))) << "the listing names the tool's libraries";
    const QRegularExpression widgets(
        QStringLiteral("libQt6(Widgets|PrintSupport)|libkorva_(ui|print_form|preview)\\."));
    EXPECT_FALSE(widgets.match(loaded).hasMatch()) << loaded.toStdString();
}

} // namespace
