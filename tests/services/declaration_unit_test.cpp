// A declaration unit counts as started only once its registrations are done.
#include "platform/exception.h"
#include "services/declaration_unit.h"

#include <gtest/gtest.h>

namespace korva::services {
namespace {

TEST(DeclarationUnit, ATableThatFailsToBuildLeavesTheUnitUnstartedSoTheNextEntryTriesAgain) {
    // An interface row with too few cells: the table does not build.
    DeclarationUnit broken(QStringLiteral("Broken"), "unit Broken\n[interface]\n| IBroken | {0} |\n");
    EXPECT_THROW(broken.initialization(), Exception);
    EXPECT_EQ(broken.counter(), 0);
    EXPECT_THROW(broken.initialization(), Exception) << "not skipped as if already registered";
    EXPECT_EQ(broken.counter(), 0);
}

} // namespace
} // namespace korva::services
