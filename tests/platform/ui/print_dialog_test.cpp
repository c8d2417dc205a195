#include "platform/ui/print_dialog_service.h"
#include "support/scoped_environment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace korva;

namespace {

// A user whose home is a fresh folder: HOME and the XDG configuration folder
// point into it while the fixture lives, and are put back afterwards.
class FreshHome : public ::testing::Test {
protected:
    FreshHome() { QDir(home.path()).mkpath(QStringLiteral(".config")); }
    // The user's documents folder as the desktop's user-dirs.dirs names it.
    void documentsFolder(const QString& relativeToHome) {
        QFile dirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write(QStringLiteral("XDG_DOCUMENTS_DIR=\"$HOME/%1\"\n").arg(relativeToHome).toUtf8());
    }

    QTemporaryDir home;

private:
    test::ScopedEnvironment environment_{{{"HOME", home.path().toLocal8Bit()},
                                          {"XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit()}}};
};

TEST_F(FreshHome, PrintToFileOffersTheDocumentInTheDocumentsFolder) {
    const struct {
        const char* documents; // as user-dirs.dirs names it, or nullptr for none
        const char* folderMade;
        const char* documentName;
        const char* offered; // relative to the home folder
    } cases[] = {
        {"Documentos", "Documentos", "Report", "Documentos/Report.pdf"},
        {nullptr, "Documents", "Report", "Documents/Report.pdf"}, // the XDG default
        {"Documentos", "Documentos", "Relatório", "Documentos/Relatório.pdf"},
        {"Documentos", "Documentos", "", "Documentos/Report.pdf"},
        {"Papeis", nullptr, "Report", "Report.pdf"}, // the folder named does not exist: the home folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offered);
        QFile::remove(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
        if (c.documents) documentsFolder(QString::fromUtf8(c.documents));
        if (c.folderMade) QDir(home.path()).mkpath(QString::fromUtf8(c.folderMade));
        EXPECT_EQ(printToFileOffer(QString::fromUtf8(c.documentName)), home.filePath(QString::fromUtf8(c.offered)));
        if (c.folderMade) QDir(home.filePath(QString::fromUtf8(c.folderMade))).removeRecursively();
    }
}

// Qt's own dialog, offscreen: its file box shows the offer, and cancelling
// leaves the printer without a file and in the format it had.
TEST_F(FreshHome, QtPrintDialogShowsTheOfferAndACancelLeavesThePrinterAsItWas) {
    documentsFolder(QStringLiteral("Documentos"));
    QDir(home.path()).mkpath(QStringLiteral("Documentos"));
    QPrinter printer;
    printer.setDocName(QStringLiteral("Report"));
    const QPrinter::OutputFormat format = printer.outputFormat();

    QString shown = QStringLiteral("<no dialog>");
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QPrintDialog*>(w); dialog && dialog->isVisible()) {
                const auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
                shown = file ? file->text() : QStringLiteral("<no file box>");
                poll.stop();
                dialog->reject();
            }
    });
    poll.start();
    QtPrintDialogService service;
    EXPECT_FALSE(service.choose(printer, PrintDialogRequest{1, 3, nullptr, {}}));
    EXPECT_EQ(shown, home.filePath(QStringLiteral("Documentos/Report.pdf")));
    EXPECT_TRUE(printer.outputFileName().isEmpty());
    EXPECT_EQ(printer.outputFormat(), format);
}

} // namespace
