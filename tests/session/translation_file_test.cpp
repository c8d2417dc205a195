// The standard controls' translation file beside the program: used when it
// can be read and has a second language, ignored silently otherwise.
#include "data_module_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace korva::test {
namespace {

enum class Content { Absent, TwoLanguages, OneLanguage, Folder };

void place(const QString& dir, Content content) {
    const QString path = dir + QStringLiteral("/traducaodevexpress.ini");
    QFile file(path);
    switch (content) {
    case Content::Absent: return;
    case Content::Folder: ASSERT_TRUE(QDir().mkdir(path)); return; // exists, cannot be read as a file
    case Content::TwoLanguages:
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Portuguese]\ncxSDateToday=Hoje\n[Spanish]\ncxSDateToday=Hoy\n");
        return;
    case Content::OneLanguage:
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Portuguese]\ncxSDateToday=Hoje\n");
        return;
    }
}

TEST(TranslationFile, UsedOnlyWhenReadableWithASecondLanguage) {
    const struct {
        const char* what;
        Content content;
        bool active;
        const char* today;
    } cases[] = {
        {"absent", Content::Absent, false, "Today"},
        {"two languages: the second is taken", Content::TwoLanguages, true, "Hoy"},
        {"one language only", Content::OneLanguage, false, "Today"},
        {"unreadable", Content::Folder, false, "Today"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QTemporaryDir programDir;
        place(programDir.path(), c.content);
        const ScopedConnectionSettings settings{QString(), QString()};

        const TDataModule_Library dataModule(nullptr, programDir.path());

        EXPECT_EQ(dataModule.cxLocalizer.active(), c.active);
        EXPECT_EQ(dataModule.cxLocalizer.text(QStringLiteral("cxSDateToday"), QStringLiteral("Today")),
                  QString::fromLatin1(c.today));
    }
}

// Qt's own dialogs and key names follow the module's language, from Qt's
// translation files, and go back to Qt's English for language 3.
TEST(QtOwnTexts, FollowTheModulesLanguage) {
    const QTemporaryDir programDir;
    TDataModule_Library dataModule(nullptr, programDir.path());
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    EXPECT_EQ(cancel(), QStringLiteral("Cancelar")); // language 1 from the start
    struct Case {
        int language;
        const char* cancel;
    };
    for (const Case& c : {Case{3, "Cancel"}, Case{2, "Cancelar"}, Case{3, "Cancel"}, Case{1, "Cancelar"}}) {
        SCOPED_TRACE(c.language);
        dataModule.siLangDispatcher_Main.setActiveLanguage(c.language);
        EXPECT_EQ(cancel(), QString::fromUtf8(c.cancel));
    }
}

} // namespace
} // namespace korva::test
