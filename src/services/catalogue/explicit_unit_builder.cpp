/*
 * Builds a catalogue unit from a table whose types are listed one per line. Every row of each
 * "types" section is parsed into a type line tagged with that section's expanded namespace. The
 * passes then run in a fixed order: declaration creates each class and array or alias type
 * information, and filling attaches properties and array items once every name can resolve. Item
 * names, type registrations and method and parameter informations follow. Any malformed or
 * unresolved row throws an Exception naming the unit and the row's line. The builder owns the unit
 * until build moves it out, so each builder serves a single build.
 */
#include "explicit_unit_builder.h"

#include "namespaces.h"

#include "platform/exception.h"

#include <QRegularExpression>

namespace korva::services {

using soap::PropertyInfo;
using soap::RemotableClass;
using soap::TypeInfo;
using soap::ValueKind;

namespace {

// "class NAME (XML name X): body", "array NAME (XML name X): of ITEM", "alias NAME: text".
struct TypeLine {
    QString keyword;
    QString name;
    QString xmlName;
    QString body;
    int line = 0;
};

// The XML-name group is optional: when it is absent, captured(3) is empty and the XML name falls
// back to the type name, so "array Lista: of int" gets the XML name "Lista".
TypeLine parseTypeLine(const QString& unit, const TableSection::Row& row) {
    static const QRegularExpression re(
        QStringLiteral("^(class|array|alias) ([A-Za-z0-9_]+)(?: \\(XML name ([A-Za-z0-9_]+)\\))?: (.*)$"));
    const auto m = re.match(row.text);
    if (!m.hasMatch()) throw Exception(QStringLiteral("Unit %1, line %2: malformed type line").arg(unit).arg(row.line));
    TypeLine t{m.captured(1), m.captured(2), m.captured(3), m.captured(4).trimmed(), row.line};
    if (t.xmlName.isEmpty()) t.xmlName = t.name;
    return t;
}

class ExplicitBuilder {
public:
    // The unit takes the table's name, which every later error message quotes.
    explicit ExplicitBuilder(const TableText& table) : table_(table), unit_(std::make_unique<BuiltUnit>()) {
        unit_->name = table.unit;
    }

    // Lines from all "types" sections are gathered in table order, and that order becomes the
    // registration order. Interfaces are read first because readInfos attaches method informations
    // to the first one.
    std::unique_ptr<BuiltUnit> build() {
        readInterfaces(table_, *unit_);
        for (const TableSection* types : table_.sectionsNamed(QStringLiteral("types"))) {
            const QString ns = expandNamespaceText(types->argument);
            for (const auto& row : types->rows) lines_.push_back({parseTypeLine(unit_->name, row), ns});
        }
        declare();
        fill();
        readItemNames();
        registrations();
        readInfos();
        return std::move(unit_);
    }

private:
    [[noreturn]] void fail(int line, const QString& why) const {
        throw Exception(QStringLiteral("Unit %1, line %2: %3").arg(unit_->name).arg(line).arg(why));
    }

    // First pass: every class and type information exists before any refers to it.
    void declare() {
        // An "element class of X" line makes X the parent. X is looked up during this same pass,
        // so it must be declared on an earlier line. Other classes get no parent.
        static const QRegularExpression elementClass(QStringLiteral("^element class of ([A-Za-z0-9_]+)$"));
        for (auto& [t, ns] : lines_) {
            if (t.keyword == QLatin1String("class")) {
                const RemotableClass* parent = nullptr;
                if (const auto m = elementClass.match(t.body); m.hasMatch()) {
                    parent = unit_->findClass(m.captured(1));
                    if (!parent) fail(t.line, QStringLiteral("element class of undeclared %1").arg(m.captured(1)));
                }
                unit_->classes.emplace_back(t.name, t.xmlName, ns, parent);
            } else {
                // The regex admits only class, array or alias, so every non-class line that is not
                // "array" becomes a text alias.
                TypeInfo info;
                info.kind = t.keyword == QLatin1String("array") ? TypeInfo::Kind::Array : TypeInfo::Kind::TextAlias;
                info.typeName = t.name;
                info.xmlName = t.xmlName;
                info.ns = ns;
                unit_->infos.push_back(std::move(info));
            }
        }
    }

    // Second pass: properties and array items, now that every name resolves.
    void fill() {
        // Element classes are skipped here and get no properties of their own. A property's type
        // may name a class declared on a later line, because declare already created every class.
        for (auto& [t, ns] : lines_) {
            if (t.keyword == QLatin1String("array")) {
                if (!t.body.startsWith(QLatin1String("of ")))
                    fail(t.line, QStringLiteral("an array line reads 'of ITEM'"));
                // The lookup cannot come back empty, since declare added an information for every
                // array line.
                TypeInfo* info = unit_->findInfo(t.name);
                const QString item = t.body.mid(3).trimmed();
                // An item is tried as a scalar first, then as a class. An item that names another
                // array or an alias fails.
                if (const auto kind = scalarKind(item)) {
                    info->itemKind = *kind;
                    info->itemName = soap::xsdTypeName(*kind);
                } else if (const RemotableClass* cls = unit_->findClass(item)) {
                    info->itemKind = ValueKind::Object;
                    info->itemClass = cls;
                    info->itemName = cls->xmlName();
                } else {
                    fail(t.line, QStringLiteral("array of undeclared %1").arg(item));
                }
            } else if (t.keyword == QLatin1String("class") && !t.body.startsWith(QLatin1String("element class of "))) {
                RemotableClass* cls = unit_->findClass(t.name);
                // Each ';'-separated piece of the body is one element declaration, and it becomes
                // a property in written order.
                for (const QString& text : t.body.split(QLatin1Char(';'))) {
                    const ElementDecl e = parseElement(text);
                    cls->addProperty(property(e, t.line));
                }
            }
        }
    }

    // An element's type resolves as a scalar, then as a class, then as an array type information.
    // An alias name is not accepted and fails.
    PropertyInfo property(const ElementDecl& e, int line) const {
        PropertyInfo p;
        p.name = e.name;
        p.flags = static_cast<soap::ElementFlags>(e.flags);
        if (const auto kind = scalarKind(e.type)) {
            p.kind = *kind;
        } else if (const RemotableClass* cls = unit_->findClass(e.type)) {
            p.kind = ValueKind::Object;
            p.objectClass = cls;
        } else if (const TypeInfo* info = unit_->findInfo(e.type); info && info->kind == TypeInfo::Kind::Array) {
            p.kind = ValueKind::Array;
            p.type = info;
        } else {
            fail(line, QStringLiteral("element %1 of undeclared type %2").arg(e.name, e.type));
        }
        return p;
    }

    // Explicit item names replace the default (the item type's XML name) and
    // are the only ones registered; without the section every array-valued
    // property of a type class has its item name registered.
    void readItemNames() {
        // A present but empty section still sets the flag, and then no class registers any item
        // name at all.
        const TableSection* section = table_.section(QStringLiteral("item names"));
        explicitItemNames_ = section != nullptr;
        if (!section) return;
        for (const auto& row : section->rows) {
            if (row.cells.size() != 3) fail(row.line, QStringLiteral("an item-name row has 3 cells"));
            const RemotableClass* cls = unit_->findClass(row.cells[0]);
            // An unknown class yields index -1, so an unknown class and an unknown property give
            // the same error. cls is never dereferenced in that case, because fail does not
            // return.
            const int index = cls ? cls->indexOf(row.cells[1]) : -1;
            if (index < 0) fail(row.line, QStringLiteral("no property %1.%2").arg(row.cells[0], row.cells[1]));
            const PropertyInfo& p = cls->properties()[static_cast<std::size_t>(index)];
            if (p.kind != ValueKind::Array) fail(row.line, QStringLiteral("%1 is not an array").arg(p.name));
            // The name is written into the array's shared type information. If two listed
            // properties use the same array type, the last row's name holds for both.
            unit_->findInfo(p.type->typeName)->itemName = row.cells[2];
            itemNames_.push_back({cls, p.name, row.cells[2]});
        }
    }

    // One registration is made per type line, in table order. The XML name is passed only when it
    // differs from the type name. Without explicit item names, element classes register none, and
    // every other class registers each array property's item name.
    void registrations() {
        for (auto& [t, ns] : lines_) {
            TypeRegistration r;
            r.ns = ns;
            r.name = t.name;
            r.xmlNameArgument = t.xmlName == t.name ? QString() : t.xmlName;
            if (t.keyword == QLatin1String("class")) {
                r.cls = unit_->findClass(t.name);
                if (explicitItemNames_) {
                    for (const auto& n : itemNames_)
                        if (n.cls == r.cls) r.itemNames.push_back({n.property, attributeText({}, n.itemName)});
                } else if (!r.cls->parent()) {
                    for (const PropertyInfo& p : r.cls->properties())
                        if (p.kind == ValueKind::Array)
                            r.itemNames.push_back({p.name, attributeText({}, p.arrayItemName())});
                }
            } else {
                r.info = unit_->findInfo(t.name);
            }
            unit_->types.push_back(std::move(r));
        }
    }

    // Without a "method infos" section, the parameter section is ignored too. The third cell goes
    // through toInt, so non-numeric text becomes 0.
    void readInfos() {
        const TableSection* methods = table_.section(QStringLiteral("method infos"));
        if (!methods) return;
        const InterfaceDecl* iface = unit_->interfaces.front().get();
        for (const auto& row : methods->rows) {
            if (row.cells.size() != 3) fail(row.line, QStringLiteral("a method-info row has 3 cells"));
            unit_->methods.push_back({iface, row.cells[0], row.cells[1], row.cells[2].toInt(), {}});
        }
        if (const TableSection* params = table_.section(QStringLiteral("parameter infos"))) {
            for (const auto& row : params->rows) {
                if (row.cells.size() != 4) fail(row.line, QStringLiteral("a parameter-info row has 4 cells"));
                MethodRegistration* method = nullptr;
                // When several method rows share a name, the last one gets the parameter.
                for (auto& m : unit_->methods)
                    if (m.method == row.cells[0]) method = &m;
                if (!method) fail(row.line, QStringLiteral("parameter of an operation without method info"));
                method->params.push_back({row.cells[1], row.cells[2], row.cells[3].toInt()});
            }
        }
    }

    // A row of the item-name section, kept so registrations can pick each class's names.
    struct ItemName {
        const RemotableClass* cls;
        QString property;
        QString itemName;
    };

    const TableText& table_;
    std::unique_ptr<BuiltUnit> unit_;
    // Each type line paired with its namespace. declare, fill and registrations all walk it in
    // this order.
    std::vector<std::pair<TypeLine, QString>> lines_;
    bool explicitItemNames_ = false;
    std::vector<ItemName> itemNames_;
};

} // namespace

// A fresh builder per call, since build moves the unit out.
std::unique_ptr<BuiltUnit> buildExplicitUnit(const TableText& table) { return ExplicitBuilder(table).build(); }

} // namespace korva::services
