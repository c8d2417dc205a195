#pragma once

#include "table_text.h"
#include "type_words.h"

#include "platform/soap/interface_type.h"
#include "platform/soap/remotable_class.h"
#include "platform/soap/type_info.h"

#include <QString>

#include <deque>
#include <memory>
#include <vector>

namespace korva::services {

struct OperationDecl {
    QString name;
    std::vector<ParameterDecl> parameters;
    QString result; // a type, scalar words, or "none" for a procedure
    bool isProcedure() const { return result == QLatin1String("none"); }
};

// An invokable interface and its registration settings.
struct InterfaceDecl {
    soap::InterfaceType type;
    int declaredOperations = 0;
    bool document = false; // document style: the invoke option ioDocument is registered
    QString ns;
    QString encoding;
    QString soapAction;
    std::vector<OperationDecl> operations;
};

struct ParamRegistration {
    QString param;
    QString attributes;
    int flags = 0;
};
struct MethodRegistration {
    const InterfaceDecl* iface = nullptr;
    QString method;
    QString attributes;
    int flags = 0;
    std::vector<ParamRegistration> params;
};

// One type registration: a class (followed by the item names of its
// array-valued properties) or a type information.
struct TypeRegistration {
    const soap::RemotableClass* cls = nullptr;
    const soap::TypeInfo* info = nullptr;
    QString ns;
    QString name;
    QString xmlNameArgument;                            // empty when the XML name equals the name
    std::vector<std::pair<QString, QString>> itemNames; // property, attribute text
};

// A declaration unit built from its table: the interfaces, the classes and
// type informations it declares (owned here, at stable addresses), and its
// registrations in the order the unit makes them.
class BuiltUnit {
public:
    QString name;
    std::vector<std::unique_ptr<InterfaceDecl>> interfaces;
    std::deque<soap::RemotableClass> classes;
    std::deque<soap::TypeInfo> infos;
    std::vector<MethodRegistration> methods;
    std::vector<TypeRegistration> types;

    // By declared name; nullptr when the unit declares none.
    const soap::RemotableClass* findClass(const QString& className) const;
    const soap::TypeInfo* findInfo(const QString& typeName) const;
    // For the builders, while the declarations are filled in.
    soap::RemotableClass* findClass(const QString& className);
    soap::TypeInfo* findInfo(const QString& typeName);
    const InterfaceDecl* findInterface(const QString& name) const;
};

// Builds a unit from its table text; throws korva::Exception naming the
// table and what does not resolve.
std::unique_ptr<BuiltUnit> buildUnit(const QString& tableName, const QString& tableText);

// Shared by the builders: the [interface] and [operations ...] sections.
void readInterfaces(const TableText& table, BuiltUnit& unit);
// The attribute text "[Namespace="...", ArrayItemName="..."]" with the
// entries that are not empty, or an empty text.
QString attributeText(const QString& ns, const QString& arrayItemName);

} // namespace korva::services
