// Whether a property is stored (written by the serializer) follows its
// optional bit and its assignments, never its value.
#include "platform/exception.h"
#include "platform/soap/remotable_array.h"
#include "platform/soap/tremotable.h"

#include <gtest/gtest.h>

#include <functional>

namespace korva::soap {
namespace {

// One property of each flag combination in use.
class StoredConditionFixture : public ::testing::Test {
protected:
    StoredConditionFixture()
        : item_(QStringLiteral("Item"), QStringLiteral("Item"), QStringLiteral("urn:t")),
          cls_(QStringLiteral("Tipo2"), QStringLiteral("Tipo"), QStringLiteral("urn:t")) {
        // Covers optional, optional and nillable, optional and unqualified, nillable only, and
        // required properties.
        cls_.addProperty({QStringLiteral("Opcional"), ValueKind::Text, efOptional, nullptr, nullptr});
        cls_.addProperty({QStringLiteral("OpcionalNulo"), ValueKind::Object, efOptional | efNillable, &item_, nullptr});
        cls_.addProperty({QStringLiteral("Numero"), ValueKind::Integer, efOptional | efUnqualified, nullptr, nullptr});
        cls_.addProperty({QStringLiteral("Ativo"), ValueKind::Boolean, efOptional, nullptr, nullptr});
        cls_.addProperty({QStringLiteral("Nulo"), ValueKind::Object, efNillable, &item_, nullptr});
        cls_.addProperty({QStringLiteral("Obrigatorio"), ValueKind::Text, 0, nullptr, nullptr});
    }
    // item_ is declared before cls_, so it is constructed first, and the properties of cls_ can
    // point at it.
    RemotableClass item_;
    RemotableClass cls_;
};

TEST_F(StoredConditionFixture, OptionalPropertiesAreStoredOnlyAfterAnAssignmentOfAnyValue) {
    struct Case {
        const char* property;
        std::function<Value()> assigned; // empty: never assigned
        bool stored;
    };
    // Falsy values such as an empty string, a null object, 0 and false still count as assignments;
    // only optional properties start out unstored.
    const Case cases[] = {
        {"Opcional", {}, false},
        {"Opcional", [] { return Value(QString()); }, true}, // the default value counts as an assignment
        {"Opcional", [] { return Value(QStringLiteral("x")); }, true},
        {"OpcionalNulo", {}, false},
        {"OpcionalNulo", [] { return Value(static_cast<TRemotable*>(nullptr)); }, true},
        {"Numero", [] { return Value(std::int64_t{0}); }, true},
        {"Ativo", [] { return Value(false); }, true},
        {"Nulo", {}, true}, // not optional: always stored, even unassigned
        {"Obrigatorio", {}, true},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, so assignments made in earlier cases do not carry over.
        TRemotable object(cls_);
        const QString name = QString::fromLatin1(c.property);
        // The factory is called only when present, so unassigned cases never call set.
        if (c.assigned) object.set(name, c.assigned());
        EXPECT_EQ(object.isStored(name), c.stored) << c.property << (c.assigned ? " assigned" : " unassigned");
    }
}

TEST_F(StoredConditionFixture, AnAssignedOptionalPropertyStaysStoredAndOnlyItsOwnFlagChanges) {
    TRemotable object(cls_);
    object.set(QStringLiteral("Numero"), std::int64_t{7});
    // Setting the value back to 0 after 7 keeps the property stored, because the flag follows
    // assignment, not value.
    object.set(QStringLiteral("Numero"), std::int64_t{0});
    EXPECT_TRUE(object.isStored(QStringLiteral("Numero")));
    EXPECT_TRUE(object.isSpecified(QStringLiteral("Numero")));
    // Assigning Numero leaves the other optional properties unstored.
    EXPECT_FALSE(object.isStored(QStringLiteral("Opcional")));
    EXPECT_FALSE(object.isSpecified(QStringLiteral("Obrigatorio")))
        << "only optional properties have a _Specified flag";
}

TEST_F(StoredConditionFixture, AValueOfTheWrongKindOrClassIsRefusedAndLeavesThePropertyUnassigned) {
    TRemotable object(cls_);
    EXPECT_THROW(object.set(QStringLiteral("Opcional"), std::int64_t{1}), Exception);
    TRemotable wrongClass(cls_);
    // wrongClass is of class cls_, not item_, so the object property OpcionalNulo rejects it.
    EXPECT_THROW(object.set(QStringLiteral("OpcionalNulo"), &wrongClass), Exception);
    // An unknown property name also throws.
    EXPECT_THROW(object.set(QStringLiteral("Inexistente"), QString()), Exception);
    // The failed sets assigned nothing, so both optional properties remain unstored.
    EXPECT_FALSE(object.isStored(QStringLiteral("Opcional")));
    EXPECT_FALSE(object.isStored(QStringLiteral("OpcionalNulo")));
}

} // namespace
} // namespace korva::soap
