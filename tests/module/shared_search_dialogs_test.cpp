// The shared search dialogs of a loaded module: created hidden at load, freed
// by LibExit in their order with each reference cleared before its dialog
// goes, and a second LibExit that finds nothing to free.
#include "hosted_module.h"

#include "forms/search/tf_pesquisa_global.h"
#include "forms/search/tf_pesquisa_global2.h"
#include "forms/search/tf_pesquisa_global5.h"
#include "forms/search/tf_pesquisa_global5_report.h"
#include "module/modulo.h"

#include <QPointer>

#include <functional>

#include <gmock/gmock.h>

namespace korva::test {
namespace {

class SharedSearchDialogs : public HostedModule {};

TEST_F(SharedSearchDialogs, ExistHiddenAfterLoadAndAreFreedInOrderByLibExit) {
    struct Shared {
        QWidget* dialog;
        std::function<bool()> cleared; // whether the module-wide reference is empty
    };
    const Shared shared[] = {
        {F_PesquisaGlobal, [] { return F_PesquisaGlobal == nullptr; }},
        {F_PesquisaGlobal2, [] { return F_PesquisaGlobal2 == nullptr; }},
        {F_PesquisaGlobal5, [] { return F_PesquisaGlobal5 == nullptr; }},
        {F_PesquisaGlobal5Report, [] { return F_PesquisaGlobal5Report == nullptr; }},
    };
    QStringList freed;
    std::vector<QPointer<QWidget>> alive;
    for (const Shared& s : shared) {
        ASSERT_NE(s.dialog, nullptr);
        EXPECT_TRUE(s.dialog->isHidden()) << s.dialog->objectName().toStdString();
        alive.emplace_back(s.dialog);
        QObject::connect(s.dialog, &QObject::destroyed, [&freed, s](QObject* gone) {
            EXPECT_TRUE(s.cleared()) << "the reference still named a dialog being destroyed";
            freed << gone->objectName();
        });
    }
    EXPECT_EQ(shared[2].dialog->objectName(), QStringLiteral("F_PesquisaGlobal5"));

    module().LibExit();
    EXPECT_EQ(freed, (QStringList{QStringLiteral("F_PesquisaGlobal"), QStringLiteral("F_PesquisaGlobal2"),
                                  QStringLiteral("F_PesquisaGlobal5"), QStringLiteral("F_PesquisaGlobal5Report")}));
    for (const auto& dialog : alive) EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(errorOf([] { module().LibExit(); }), QString());
    EXPECT_EQ(freed.size(), 4);
}

} // namespace
} // namespace korva::test
