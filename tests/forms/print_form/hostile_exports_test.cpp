// The export window's files meet the targets the batch tool's outputs meet in
// tests/cli/hostile_outputs_test.cpp: a symbolic link, a write-protected
// file, an existing file's mode and owner, a folder that refuses new files and
// a full file system. Every case clicks Salvar in the export window, for the
// PDF and for the workbook; what the window shows is checked, every file
// written is read back with an independent reader (pdftotext, openpyxl), and
// a refused export leaves the folder as it was.
#include "export_fixture.h"
#include "mounted_tmpfs.h"
#include "unprivileged_run.h"
#include "support/workbook_reader.h"

#include "forms/print_form/tf_relatorio_exportar.h"
#include "support/pdf_text.h"

#include "platform/report/data_text.h"
#include "platform/report/memory_data_source.h"
#include "platform/report/report.h"

#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QLineEdit>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace korva;
using namespace korva::test;

namespace {

constexpr uid_t kNobody = 65534;
const QByteArray kEarlier = "yesterday's export\n";

// While it lives, the process acts as "nobody" (effective user and group
// 65534), so the file system refuses it what it refuses an ordinary user.
// Only root can become nobody; ok() says whether it did.
class ActingAsNobody {
public:
    ActingAsNobody() : uid_(::geteuid()), gid_(::getegid()) {
        ok_ = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
        if (!ok_) restore();
    }
    ~ActingAsNobody() { restore(); }
    ActingAsNobody(const ActingAsNobody&) = delete;
    ActingAsNobody& operator=(const ActingAsNobody&) = delete;
    bool ok() const { return ok_; }

private:
    void restore() const {
        if (::seteuid(uid_) != 0 || ::setegid(gid_) != 0) std::abort(); // a test run must not go on as another user
    }
    uid_t uid_;
    gid_t gid_;
    bool ok_ = false;
};

QStringList entriesOf(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

struct stat statusOf(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

void setMode(const QString& path, mode_t mode) { ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0); }

struct Format {
    const char* combo; // the window's choice
    const char* extension;
    // What the window shows when the file cannot be written, for a path and a reason.
    QString (*refusal)(const QString& path, const QString& reason);
    // Whether `path` holds this export, as an independent reader sees it.
    bool (*readsBack)(const QString& path);
};

const Format kFormats[] = {
    {"PDF", ".pdf",
     [](const QString& path, const QString& reason) {
         return QStringLiteral("Cannot write the PDF file \"%1\": %2.").arg(path, reason);
     },
     [](const QString& path) { return korva::testing::pdfToText(path).contains(QStringLiteral("Miúdos suínos")); }},
    {"Excel", ".xlsx",
     [](const QString& path, const QString& reason) {
         return QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou "
                               "OpenOffice.\r\n\r\nCannot write to '%1': %2")
             .arg(path, reason);
     },
     [](const QString& path) {
         const QJsonArray rows =
             readWorkbook(path)[QStringLiteral("sheets")].toArray()[0].toObject()[QStringLiteral("rows")].toArray();
         return rows.size() == 4 && rows[1].toArray()[5].toObject()[QStringLiteral("value")].toString() ==
                                        QStringLiteral("Carne bovina desossada");
     }},
};

// The window over the fixture's rows and a one-column report of two products.
class HostileExports : public ExportFixture {
protected:
    HostileExports() : rows_(sampleRows()), dados_({QStringLiteral("PRODUTO")}) {
        relatorio_.detail().setHeightMm(6);
        relatorio_.detail().add<report::DataText>(QStringLiteral("dbProduto"), report::MmRect{0, 0, 80, 5},
                                                  QStringLiteral("PRODUTO"), report::FontSpec{});
        dados_.addRow({Variant::fromUString(QStringLiteral("Carne bovina"))});
        dados_.addRow({Variant::fromUString(QStringLiteral("Miúdos suínos"))});
        root_ = QFileInfo(dir_.path()).canonicalFilePath();
        setMode(root_, 0755); // so that nobody reaches the case folders
    }

    QString newFolder() {
        QString folder = root_ + QStringLiteral("/case%1").arg(++folders_);
        QDir().mkpath(folder);
        setMode(folder, 0777);
        return folder;
    }

    // Clicks Salvar with `path` and `format` chosen, answering Yes to the
    // overwrite question and No to the offer to open the workbook; returns
    // the last box the window showed.
    MessageBoxRequest exportTo(const QString& path, const Format& format) {
        boxes_.clear();
        if (QFileInfo::exists(path)) boxes_.scriptAnswer(MessageButton::Yes);
        boxes_.scriptAnswer(MessageButton::No);
        TF_RelatorioExportar janela;
        janela.Q_Registro = rows_.get();
        janela.ppRelatorio = &relatorio_;
        janela.Dados = &dados_;
        janela.show();
        janela.cxComboFormaExportar->setCurrentText(QString::fromLatin1(format.combo));
        janela.caminho->setText(path);
        QTest::mouseClick(janela.B_Localiza, Qt::LeftButton);
        return boxes_.shown().empty() ? MessageBoxRequest{} : boxes_.last();
    }

    std::unique_ptr<db::Query> rows_;
    report::Report relatorio_;
    report::MemoryDataSource dados_;
    QString root_;
    int folders_ = 0;
};

TEST_F(HostileExports, TheWindowsFilesAreWrittenWholeOrNotAtAllAsTheBatchToolsAre) {
    const bool root = runningAsRoot();
    enum class As { Self, Nobody, RootOnly };
    struct Case {
        const char* name;
        As as;
        // Makes the case's files in `folder` and returns the path typed into the window.
        std::function<QString(const QString& folder, const QString& extension)> prepare;
        QString reason; // empty: the export succeeds
        // Checks what the case leaves besides the file it reads back.
        std::function<void(const QString& folder, const QString& path)> check = {};
    };
    const auto earlierFile = [](mode_t mode, uid_t owner) {
        return [mode, owner](const QString& folder, const QString& extension) {
            QString path = folder + QStringLiteral("/saldo") + extension;
            ExportFixture::writeBytes(path, kEarlier);
            setMode(path, mode);
            if (runningAsRoot()) { EXPECT_EQ(::chown(QFile::encodeName(path).constData(), owner, owner), 0); }
            return path;
        };
    };
    const auto keptModeAndOwner = [](mode_t mode, uid_t owner) {
        return [mode, owner](const QString&, const QString& path) {
            EXPECT_EQ(statusOf(path).st_mode & 07777, mode);
            if (runningAsRoot()) { EXPECT_EQ(statusOf(path).st_uid, owner); }
        };
    };
    const Case cases[] = {
        {"existing file: its mode and owner stay",
         As::Self,
         earlierFile(0640, kNobody),
         {},
         keptModeAndOwner(0640, kNobody)},
        {"symbolic link: the file it points to is replaced, the link stays",
         As::Self,
         [](const QString& folder, const QString& extension) {
             const QString elsewhere = folder + QStringLiteral("-elsewhere");
             QDir().mkpath(elsewhere);
             const QString target = elsewhere + QStringLiteral("/target") + extension;
             ExportFixture::writeBytes(target, kEarlier);
             setMode(target, 0600);
             QString link = folder + QStringLiteral("/link") + extension;
             EXPECT_TRUE(QFile::link(target, link));
             return link;
         },
         {},
         [](const QString& folder, const QString& path) {
             EXPECT_TRUE(QFileInfo(path).isSymLink());
             const QString elsewhere = folder + QStringLiteral("-elsewhere");
             ASSERT_EQ(entriesOf(elsewhere).size(), 1);
             EXPECT_EQ(statusOf(elsewhere + u'/' + entriesOf(elsewhere)[0]).st_mode & 07777, 0600u);
         }},
        {"write-protected file, root: written as cp would, mode kept",
         As::RootOnly,
         earlierFile(0444, kNobody),
         {},
         keptModeAndOwner(0444, kNobody)},
        {"write-protected file of an ordinary user", As::Nobody, earlierFile(0444, 0),
         QStringLiteral("Permission denied"), keptModeAndOwner(0444, 0)},
        {"folder that refuses new files", As::Nobody,
         [](const QString& folder, const QString& extension) {
             setMode(folder, 0555);
             return folder + QStringLiteral("/saldo") + extension;
         },
         QStringLiteral("Permission denied")},
    };

    for (const Format& format : kFormats) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(format.combo) + ": " + c.name);
            if (c.as == As::RootOnly && !root) {
                std::printf("[  NOTE    ] %s: only root may write a write-protected file; this run is not root\n",
                            c.name);
                continue;
            }
            const QString folder = newFolder();
            const QString path = c.prepare(folder, QString::fromLatin1(format.extension));
            const QStringList before = entriesOf(folder);
            const QByteArray earlier = ExportFixture::bytesOf(path);
            MessageBoxRequest shown;
            if (c.as == As::Nobody && root) {
                const ActingAsNobody nobody;
                ASSERT_TRUE(nobody.ok()) << "root could not act as nobody";
                shown = exportTo(path, format);
            } else {
                shown = exportTo(path, format);
            }
            EXPECT_EQ(entriesOf(folder), before) << "a file was left beside the target";
            if (c.reason.isEmpty()) {
                EXPECT_TRUE(format.readsBack(path)) << "what the window wrote does not read back";
            } else {
                EXPECT_EQ(shown.text, format.refusal(path, c.reason));
                EXPECT_EQ(ExportFixture::bytesOf(path), earlier);
            }
            if (c.check) c.check(folder, path);
        }
    }
}

// A file system with no room left: the earlier file stays whole and nothing
// is left beside it.
TEST_F(HostileExports, AFullFileSystemKeepsTheEarlierFileAndSaysWhy) {
    const MountedTmpfs small(root_ + QStringLiteral("/small-fs"), "size=256k");
    if (!small.mounted()) GTEST_SKIP() << "no tmpfs could be mounted here (" << small.reason().toStdString() << ")";
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.combo);
        const QString path = root_ + QStringLiteral("/small-fs/saldo") + QString::fromLatin1(format.extension);
        ExportFixture::writeBytes(path, kEarlier);
        ASSERT_TRUE(small.leaveRoom(0));
        const QStringList before = entriesOf(root_ + QStringLiteral("/small-fs"));
        const MessageBoxRequest shown = exportTo(path, format);
        EXPECT_EQ(shown.text, format.refusal(path, QStringLiteral("No space left on device")));
        EXPECT_EQ(ExportFixture::bytesOf(path), kEarlier);
        EXPECT_EQ(entriesOf(root_ + QStringLiteral("/small-fs")), before);
        QFile::remove(root_ + QStringLiteral("/small-fs/filler"));
    }
}

} // namespace
