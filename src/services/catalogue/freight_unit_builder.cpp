/*
 * Builds a unit's remotable classes, type infos, type registrations and method registrations from
 * its declaration table and the shared freight catalogue. FreightBuilder first reads the table's
 * interfaces and its suffix, scalar, resolved and held sections. It then walks from each
 * operation's parameter and result types through element and item references, collecting every
 * reached type once in first-reach order. That order drives four passes that must run in sequence:
 * declare creates the classes and infos, fill links properties and array items to them,
 * registrations records them, and methodInfos records each operation's parameters. Any
 * inconsistency throws an Exception naming the unit.
 */
#include "freight_unit_builder.h"

#include "freight_catalogue.h"
#include "namespaces.h"

#include "platform/exception.h"

#include <QSet>

namespace korva::services {

using soap::PropertyInfo;
using soap::RemotableClass;
using soap::TypeInfo;
using soap::ValueKind;

namespace {

// The names a type is declared under; only complex and envelope types get both.
struct ClassNames {
    QString typeClass;
    QString elementClass; // empty for arrays and enumerations
};

class FreightBuilder {
public:
    explicit FreightBuilder(const TableText& table)
        : table_(table), catalogue_(FreightCatalogue::instance()), unit_(std::make_unique<BuiltUnit>()) {
        unit_->name = table.unit;
    }

    std::unique_ptr<BuiltUnit> build() {
        // The read steps must come before any reach, because keyOfClass consults the suffixed and
        // resolved tables they fill.
        readInterfaces(table_, *unit_);
        readSuffixes();
        readScalarExceptions();
        readResolved();
        readHeld();
        // Types in the order the operations reach them, then the suffixed
        // types no operation reached.
        for (const auto& iface : unit_->interfaces)
            for (const OperationDecl& op : iface->operations) {
                // Scalar parameters name no catalogue type, so only the other parameter types are
                // reached; the result is always reached.
                for (const ParameterDecl& p : op.parameters)
                    if (!scalarKind(p.type)) reach(keyOfClass(p.type));
                reach(keyOfClass(op.result));
            }
        // Suffixed types that no operation reached are still declared, after the operation-reached
        // ones.
        for (const auto& [key, names] : suffixed_) reach(key);
        reachPlainArrays();
        // Held types come last, so their position in order_ follows everything the operations and
        // suffixes reach.
        for (const FreightKey& key : held_) reach(key);
        declare();
        fill();
        registrations();
        methodInfos();
        // Hands over the unit; the builder holds none afterwards.
        return std::move(unit_);
    }

private:
    [[noreturn]] void fail(const QString& why) const {
        throw Exception(QStringLiteral("Unit %1: %2").arg(unit_->name, why));
    }

    void readSuffixes() {
        const TableSection* section = table_.section(QStringLiteral("suffixed classes"));
        if (!section) return;
        for (const auto& row : section->rows) {
            // Cells are: type class, element class or "none", XML name and namespace path; the XML
            // name is resolved within that path.
            if (row.cells.size() != 4) fail(QStringLiteral("line %1: a suffix row has 4 cells").arg(row.line));
            const FreightType* t = catalogue_.resolve(row.cells[2], row.cells[3]);
            if (!t) fail(QStringLiteral("line %1: no type %2 in %3").arg(row.line).arg(row.cells[2], row.cells[3]));
            // "none" gives an empty element class, the same as arrays and enumerations have.
            const QString element = row.cells[1] == QLatin1String("none") ? QString() : row.cells[1];
            suffixed_.push_back({t->key, {row.cells[0], element}});
        }
    }

    // Plain class names that the suffix table leaves ambiguous, with the type
    // each stands for: | class | XML name | namespace path |.
    void readResolved() {
        const TableSection* section = table_.section(QStringLiteral("resolved classes"));
        if (!section) return;
        for (const auto& row : section->rows) {
            const FreightType* t = catalogue_.resolve(row.cells.value(1), row.cells.value(2));
            // The cells are read with value() before the count check, so a short row resolves
            // empty cells; both failures give the same message.
            if (!t || row.cells.size() != 3) fail(QStringLiteral("line %1: no such type").arg(row.line));
            resolved_.insert(row.cells[0], t->key);
        }
    }

    // Types the unit is known to hold that no known element list reaches:
    // | XML name | namespace path |.
    void readHeld() {
        const TableSection* section = table_.section(QStringLiteral("held types"));
        if (!section) return;
        for (const auto& row : section->rows) {
            const FreightType* t = catalogue_.resolve(row.cells.value(0), row.cells.value(1));
            if (!t || row.cells.size() != 2) fail(QStringLiteral("line %1: no such type").arg(row.line));
            held_.push_back(t->key);
        }
    }

    void readScalarExceptions() {
        // Each row "| operation | parameter |" is stored as "operation.parameter", the form
        // methodInfos looks up; missing cells read as empty and the cell count is not checked.
        if (const TableSection* section = table_.section(QStringLiteral("registered scalar parameters")))
            for (const auto& row : section->rows)
                registeredScalars_.insert(row.cells.value(0) + QLatin1Char('.') + row.cells.value(1));
    }

    // The type a class name of the interface's unit stands for.
    FreightKey keyOfClass(const QString& className) const {
        // Suffix rows are checked first: a class named as either the type class or the element
        // class of a row maps to that row's type.
        for (const auto& [key, names] : suffixed_)
            if (names.typeClass == className || names.elementClass == className) return key;
        if (resolved_.contains(className)) return resolved_.value(className);
        // A trailing '2' is the default type-class name of an unsuffixed complex or envelope type
        // (see namesOf): "Foo2" is looked up as XML name "Foo" when such an unsuffixed type
        // exists, otherwise the whole "Foo2" is taken as the XML name.
        if (className.endsWith(QLatin1Char('2'))) {
            const QString xml = className.chopped(1);
            for (const FreightType& t : catalogue_.types())
                if (t.key.xmlName == xml &&
                    (t.key.kind == FreightKey::Kind::Complex || t.key.kind == FreightKey::Kind::Envelope) &&
                    !isSuffixed(t.key))
                    return uniqueUnsuffixed(xml, className);
        }
        return uniqueUnsuffixed(className, className);
    }

    bool isSuffixed(const FreightKey& key) const {
        for (const auto& s : suffixed_)
            if (s.first == key) return true;
        return false;
    }

    // The one type of that XML name that the unit does not name with a
    // suffix. Where several arrays remain, the one whose item type the unit
    // names among its suffixed classes: an array comes with its items.
    FreightKey uniqueUnsuffixed(const QString& xml, const QString& className) const {
        // Candidates come from every namespace path in the catalogue and are of any kind.
        std::vector<const FreightType*> candidates;
        for (const FreightType& t : catalogue_.types())
            if (t.key.xmlName == xml && !isSuffixed(t.key)) candidates.push_back(&t);
        if (candidates.size() == 1) return candidates.front()->key;
        // Only arrays whose item type is suffixed break a tie: of two unsuffixed ArrayOfX in
        // different paths, the one whose X the unit suffixes wins. No candidates, or no single
        // such array, fails with the candidate count.
        std::vector<const FreightType*> withItems;
        for (const FreightType* t : candidates)
            if (t->key.kind == FreightKey::Kind::Array && t->item && isSuffixed(*t->item)) withItems.push_back(t);
        if (withItems.size() != 1)
            fail(QStringLiteral("class %1 names %2 types").arg(className).arg(candidates.size()));
        return withItems.front()->key;
    }

    // A suffixed array (ArrayOfX2, 3 ...) means the unit also holds the plain
    // ArrayOfX, in the namespace the suffixed ones leave.
    void reachPlainArrays() {
        QSet<QString> plain;
        for (const auto& [key, names] : suffixed_)
            if (key.kind == FreightKey::Kind::Array && names.typeClass != key.xmlName) plain.insert(key.xmlName);
        // A plain name that some suffix row already uses as its type class is not added again.
        for (const auto& [key, names] : suffixed_) plain.remove(names.typeClass); // a suffix row may name it
        QStringList sorted = plain.values();
        // Sorting makes the reach order, and so the declaration order, independent of QSet
        // iteration order.
        sorted.sort();
        for (const QString& name : sorted) reach(keyOfClass(name));
    }

    ClassNames namesOf(const FreightKey& key) const {
        for (const auto& [k, names] : suffixed_)
            if (k == key) return names;
        // Defaults: complex or envelope "Foo" gives type class "Foo2" and element class "Foo";
        // arrays and enumerations keep their XML name and have no element class.
        if (key.kind == FreightKey::Kind::Complex || key.kind == FreightKey::Kind::Envelope)
            return {key.xmlName + QLatin1Char('2'), key.xmlName};
        return {key.xmlName, {}};
    }

    // The type an element refers to, seen from the type that holds it.
    const FreightType* elementType(const ElementDecl& e, const FreightKey& holder) const {
        // The holder's path is the preferred path, so an ambiguous element type name resolves to
        // the type in the holder's own namespace.
        const FreightType* t = catalogue_.resolve(e.type, e.typePath, holder.path);
        if (!t) fail(QStringLiteral("element %1 of %2: type %3 does not resolve").arg(e.name, holder.text(), e.type));
        return t;
    }

    void reach(const FreightKey& start) {
        // Breadth-first walk: pending is used as a FIFO queue, so a type's elements and item come
        // after the types already pending.
        std::vector<FreightKey> pending{start};
        while (!pending.empty()) {
            const FreightKey key = pending.front();
            pending.erase(pending.begin());
            // An already reached key is skipped; this stops cycles and keeps each type in order_
            // exactly once.
            if (reached_.contains(key)) continue;
            const FreightType* t = catalogue_.find(key);
            // An unknown key fails before it is marked reached.
            if (!t) fail(QStringLiteral("no type %1").arg(key.text()));
            reached_.insert(key);
            order_.push_back(t);
            for (const ElementDecl& e : t->elements)
                if (!scalarKind(e.type)) pending.push_back(elementType(e, key)->key);
            if (t->item) pending.push_back(*t->item);
        }
    }

    QString nsOf(const FreightKey& key) const { return dataContractNamespace(key.path); }

    void declare() {
        QSet<QString> names;
        // Every type class and element class name across all reached types must be unique; a
        // repeat fails.
        const auto claim = [&](const QString& name) {
            if (names.contains(name)) fail(QStringLiteral("two types named %1").arg(name));
            names.insert(name);
        };
        for (const FreightType* t : order_) {
            const ClassNames n = namesOf(t->key);
            claim(n.typeClass);
            if (t->key.kind == FreightKey::Kind::Complex || t->key.kind == FreightKey::Kind::Envelope) {
                // Complex and envelope types get two classes, the type class and then an element
                // class constructed with a pointer to it; only the type class goes into classOf_.
                unit_->classes.emplace_back(n.typeClass, t->key.xmlName, nsOf(t->key));
                RemotableClass* typeClass = &unit_->classes.back();
                claim(n.elementClass);
                unit_->classes.emplace_back(n.elementClass, t->key.xmlName, nsOf(t->key), typeClass);
                classOf_.insert(t->key, typeClass);
            } else {
                // Arrays and enumerations become a TypeInfo instead; their item links are set
                // later in fill, once every class and info exists.
                TypeInfo info;
                info.kind =
                    t->key.kind == FreightKey::Kind::Array ? TypeInfo::Kind::Array : TypeInfo::Kind::Enumeration;
                info.typeName = n.typeClass;
                info.xmlName = t->key.xmlName;
                info.ns = nsOf(t->key);
                info.members = t->members;
                info.itemKind = t->itemKind;
                info.itemName = t->itemName;
                unit_->infos.push_back(std::move(info));
                infoOf_.insert(t->key, &unit_->infos.back());
            }
        }
    }

    void fill() {
        for (const FreightType* t : order_) {
            // Depends on declare: the item lookups in infoOf_ and classOf_ find entries because
            // reach followed every item.
            if (t->item) {
                TypeInfo* info = infoOf_.value(t->key);
                if (t->item->kind == FreightKey::Kind::Enumeration)
                    info->itemEnum = infoOf_.value(*t->item);
                else
                    info->itemClass = classOf_.value(*t->item);
            }
            // Arrays and enumerations have no class, hence no properties to add.
            if (!classOf_.contains(t->key)) continue;
            RemotableClass* cls = classOf_.value(t->key);
            for (const ElementDecl& e : t->elements) {
                PropertyInfo p;
                p.name = e.name;
                p.flags = static_cast<soap::ElementFlags>(e.flags);
                if (const auto kind = scalarKind(e.type)) {
                    p.kind = *kind;
                } else {
                    const FreightType* type = elementType(e, t->key);
                    const FreightKey key = type->key;
                    if (classOf_.contains(key)) {
                        p.kind = ValueKind::Object;
                        p.objectClass = classOf_.value(key);
                    } else if (type->integerValues) {
                        p.kind = ValueKind::Integer; // the enumeration's value as the service's integer
                        p.type = infoOf_.value(key);
                    } else {
                        p.type = infoOf_.value(key);
                        // Anything else reached through an element is an array or an enumeration,
                        // told apart by the key's kind.
                        p.kind = key.kind == FreightKey::Kind::Array ? ValueKind::Array : ValueKind::Enumeration;
                    }
                }
                cls->addProperty(std::move(p));
            }
        }
    }

    void registrations() {
        for (const FreightType* t : order_) {
            const ClassNames n = namesOf(t->key);
            const QString ns = nsOf(t->key);
            // The XML argument is empty when the class name equals the XML name: type class "Foo2"
            // of "Foo" gets "Foo", a class named "Foo" gets none.
            const QString xmlArgument = [&](const QString& name) {
                return name == t->key.xmlName ? QString() : t->key.xmlName;
            }(n.typeClass);
            // classOf_.value gives null for arrays and enumerations, so they take the else branch
            // with their info.
            if (const RemotableClass* cls = classOf_.value(t->key)) {
                TypeRegistration r{cls, nullptr, ns, n.typeClass, xmlArgument, {}};
                // Each array property records its name with an attribute text built from its item
                // name.
                for (const PropertyInfo& p : cls->properties())
                    if (p.kind == ValueKind::Array)
                        r.itemNames.push_back({p.name, attributeText({}, p.arrayItemName())});
                unit_->types.push_back(std::move(r));
                // The element class is found by name in the unit and registered right after its
                // type class.
                const RemotableClass* element = unit_->findClass(n.elementClass);
                unit_->types.push_back({element,
                                        nullptr,
                                        ns,
                                        n.elementClass,
                                        n.elementClass == t->key.xmlName ? QString() : t->key.xmlName,
                                        {}});
            } else {
                unit_->types.push_back({nullptr, infoOf_.value(t->key), ns, n.typeClass, xmlArgument, {}});
            }
        }
    }

    // Method information and registered parameters of every operation.
    void methodInfos() {
        // Every operation's result uses the namespace of kResultPath.
        const QString resultNs = dataContractNamespace(FreightCatalogue::kResultPath);
        for (const auto& iface : unit_->interfaces)
            for (const OperationDecl& op : iface->operations) {
                MethodRegistration m{
                    iface.get(), op.name, QStringLiteral("[ReturnName=\"%1Result\"]").arg(op.name), 5, {}};
                for (const ParameterDecl& p : op.parameters) {
                    // Text scalars are always registered; other scalars only when listed as
                    // "operation.parameter"; an unregistered scalar adds no entry.
                    if (const auto kind = scalarKind(p.type)) {
                        const bool registered = *kind == ValueKind::Text ||
                                                registeredScalars_.contains(op.name + QLatin1Char('.') + p.name);
                        if (registered) m.params.push_back({p.name, {}, 4});
                        continue;
                    }
                    // This is the same key that build reached for this parameter, so find
                    // succeeds: reach had already failed on an unknown key.
                    const FreightKey key = keyOfClass(p.type);
                    const FreightType* t = catalogue_.find(key);
                    const bool byteArray = key.kind == FreightKey::Kind::Array && t->itemKind == ValueKind::Byte;
                    // Byte arrays and enumerations record only their namespace, with 0; other
                    // arrays also give their item name.
                    if (byteArray || key.kind == FreightKey::Kind::Enumeration)
                        m.params.push_back({p.name, attributeText(nsOf(key), {}), 0});
                    else if (key.kind == FreightKey::Kind::Array)
                        m.params.push_back({p.name, attributeText(nsOf(key), t->itemName), 4});
                    else
                        m.params.push_back({p.name, attributeText(nsOf(key), {}), 4});
                }
                // A final entry for the result, after all the parameters.
                m.params.push_back({op.name + QStringLiteral("Result"), attributeText(resultNs, {}), 4});
                unit_->methods.push_back(std::move(m));
            }
    }

    const TableText& table_;
    const FreightCatalogue& catalogue_;
    std::unique_ptr<BuiltUnit> unit_;
    std::vector<std::pair<FreightKey, ClassNames>> suffixed_;
    QSet<QString> registeredScalars_;
    QHash<QString, FreightKey> resolved_;
    std::vector<FreightKey> held_;
    QSet<FreightKey> reached_;
    std::vector<const FreightType*> order_;
    QHash<FreightKey, RemotableClass*> classOf_;
    QHash<FreightKey, TypeInfo*> infoOf_;
};

} // namespace

// A fresh builder per call, so no state carries from one unit to the next.
std::unique_ptr<BuiltUnit> buildFreightUnit(const TableText& table) { return FreightBuilder(table).build(); }

} // namespace korva::services
