// An object frees the objects, wrappers and arrays it holds, in declaration
// order, clearing each field (and each array slot) before the free.
#include "platform/exception.h"
#include "platform/soap/remotable_array.h"
#include "platform/soap/tremotable.h"
#include "platform/soap/txs_date_time.h"
#include "platform/soap/txs_decimal.h"

#include <gtest/gtest.h>

#include <functional>

namespace korva::soap {
namespace {

// Records its own destruction and whether the place that held it was
// already cleared at that moment.
class Probe : public TRemotable {
public:
    Probe(const RemotableClass& cls, QString name, QStringList* log)
        : TRemotable(cls), name_(std::move(name)), log_(log) {}
    // Logs its name when destroyed, adding " (still held)" if holderCleared is set and reports
    // that the holder still points at this probe; the expected logs therefore list only plain
    // names.
    ~Probe() override {
        log_->append(name_ + (holderCleared && !holderCleared() ? QStringLiteral(" (still held)") : QString()));
    }
    // Assigned after construction; while it is empty, no holder check is made.
    std::function<bool()> holderCleared;

private:
    QString name_;
    QStringList* log_;
};

class OwnershipFixture : public ::testing::Test {
protected:
    // Describes an array of Item objects, an array of integers, and a Holder class whose six
    // properties cover object, decimal, date-time and array kinds, in the order the destructor is
    // expected to walk them.
    OwnershipFixture() {
        items_.kind = TypeInfo::Kind::Array;
        items_.typeName = items_.xmlName = QStringLiteral("ArrayOfItem");
        items_.itemClass = &item_;
        items_.itemName = QStringLiteral("Item");
        ints_.kind = TypeInfo::Kind::Array;
        ints_.typeName = ints_.xmlName = QStringLiteral("ArrayOfint");
        ints_.itemKind = ValueKind::Integer;
        holder_.addProperty({QStringLiteral("Primeiro"), ValueKind::Object, efOptional | efNillable, &item_, nullptr});
        holder_.addProperty({QStringLiteral("Valor"), ValueKind::Decimal, efOptional, nullptr, nullptr});
        holder_.addProperty({QStringLiteral("Data"), ValueKind::DateTime, efOptional, nullptr, nullptr});
        holder_.addProperty({QStringLiteral("Itens"), ValueKind::Array, efOptional | efNillable, nullptr, &items_});
        holder_.addProperty({QStringLiteral("Numeros"), ValueKind::Array, efOptional, nullptr, &ints_});
        holder_.addProperty({QStringLiteral("Ultimo"), ValueKind::Object, efNillable, &item_, nullptr});
    }

    // Every probe is of class item_, so the Item-typed properties and the Item array accept it.
    Probe* probe(const QString& name) { return new Probe(item_, name, &log_); }

    RemotableClass item_{QStringLiteral("Item"), QStringLiteral("Item"), QStringLiteral("urn:t")};
    RemotableClass holder_{QStringLiteral("Holder"), QStringLiteral("Holder"), QStringLiteral("urn:t")};
    TypeInfo items_;
    TypeInfo ints_;
    QStringList log_;
};

TEST_F(OwnershipFixture, DestructorFreesHeldObjectsInDeclarationOrderSkippingEmptySlots) {
    auto* holder = new TRemotable(holder_);
    Probe* primeiro = probe(QStringLiteral("Primeiro"));
    // Captures holder by reference; the check runs during delete holder, while the pointer is
    // still valid.
    primeiro->holderCleared = [&] { return holder->object(QStringLiteral("Primeiro")) == nullptr; };
    holder->set(QStringLiteral("Primeiro"), primeiro);
    holder->set(QStringLiteral("Valor"), new TXSDecimal(QStringLiteral("10.5")));
    holder->set(QStringLiteral("Data"), new TXSDateTime(QDateTime::currentDateTime()));

    auto* itens = new RemotableArray(items_);
    // Indices 1 and 3 become null slots; each other index holds a probe that checks its own slot
    // is null when it dies.
    for (int i = 0; i < 4; ++i) {
        if (i == 1 || i == 3) {
            itens->append(static_cast<TRemotable*>(nullptr)); // empty slots, the last one included
            continue;
        }
        Probe* item = probe(QStringLiteral("Itens[%1]").arg(i));
        // itens and i are captured by value because the lambda outlives the loop; i is the slot
        // this probe occupies.
        item->holderCleared = [itens, i] { return itens->objectAt(static_cast<std::size_t>(i)) == nullptr; };
        itens->append(item);
    }
    holder->set(QStringLiteral("Itens"), itens);
    auto* numeros = new RemotableArray(ints_);
    // The integer array holds no objects, so it adds nothing to the log.
    numeros->append(std::int64_t{1});
    holder->set(QStringLiteral("Numeros"), numeros);
    Probe* ultimo = probe(QStringLiteral("Ultimo"));
    ultimo->holderCleared = [&] { return holder->object(QStringLiteral("Ultimo")) == nullptr; };
    holder->set(QStringLiteral("Ultimo"), ultimo);

    delete holder;
    // Expected order: Primeiro, then Itens[0] and Itens[2] with the null slots skipped, then
    // Ultimo. Only probes log, so the decimal, the date-time and the integer array leave no
    // entries.
    EXPECT_EQ(log_, (QStringList{QStringLiteral("Primeiro"), QStringLiteral("Itens[0]"), QStringLiteral("Itens[2]"),
                                 QStringLiteral("Ultimo")}));
}

TEST_F(OwnershipFixture, ReplacingAnObjectLeavesThePreviousOneToTheCaller) {
    Probe* antigo = probe(QStringLiteral("antigo"));
    {
        TRemotable holder(holder_);
        holder.set(QStringLiteral("Ultimo"), antigo);
        // The second set on the same property replaces antigo without deleting it.
        holder.set(QStringLiteral("Ultimo"), probe(QStringLiteral("novo")));
    }
    // Only novo was destroyed with the holder; antigo is still alive and the caller must delete
    // it.
    EXPECT_EQ(log_, QStringList{QStringLiteral("novo")});
    delete antigo;
    EXPECT_EQ(log_, (QStringList{QStringLiteral("novo"), QStringLiteral("antigo")}));
}

TEST_F(OwnershipFixture, AnArrayRefusesItemsOfAnotherKindOrClass) {
    RemotableArray itens(items_);
    // An integer appended to an array of objects throws Exception.
    EXPECT_THROW(itens.append(std::int64_t{1}), Exception);
    TRemotable other(holder_);
    // An object of class Holder appended to an array of Item throws.
    EXPECT_THROW(itens.append(&other), Exception);
    // Refused appends leave the array empty.
    EXPECT_EQ(itens.size(), 0u);
}

} // namespace
} // namespace korva::soap
