#include "unit_builder.h"

#include "explicit_unit_builder.h"
#include "freight_unit_builder.h"
#include "namespaces.h"

#include "platform/exception.h"

namespace korva::services {

const soap::RemotableClass* BuiltUnit::findClass(const QString& className) const {
    for (const auto& c : classes)
        if (c.className() == className) return &c;
    return nullptr;
}

const soap::TypeInfo* BuiltUnit::findInfo(const QString& typeName) const {
    for (const auto& i : infos)
        if (i.typeName == typeName) return &i;
    return nullptr;
}

soap::RemotableClass* BuiltUnit::findClass(const QString& className) {
    return const_cast<soap::RemotableClass*>(std::as_const(*this).findClass(className));
}

soap::TypeInfo* BuiltUnit::findInfo(const QString& typeName) {
    return const_cast<soap::TypeInfo*>(std::as_const(*this).findInfo(typeName));
}

const InterfaceDecl* BuiltUnit::findInterface(const QString& name) const {
    for (const auto& i : interfaces)
        if (i->type.name == name) return i.get();
    return nullptr;
}

QString attributeText(const QString& ns, const QString& arrayItemName) {
    QStringList entries;
    if (!ns.isEmpty()) entries.append(QStringLiteral("Namespace=\"%1\"").arg(ns));
    if (!arrayItemName.isEmpty()) entries.append(QStringLiteral("ArrayItemName=\"%1\"").arg(arrayItemName));
    return entries.isEmpty() ? QString() : QLatin1Char('[') + entries.join(QStringLiteral(", ")) + QLatin1Char(']');
}

void readInterfaces(const TableText& table, BuiltUnit& unit) {
    const TableSection* section = table.section(QStringLiteral("interface"));
    if (!section) throw Exception(QStringLiteral("Unit %1 declares no interface").arg(unit.name));
    for (const auto& row : section->rows) {
        if (row.cells.size() != 7)
            throw Exception(
                QStringLiteral("Unit %1, line %2: an interface row has 7 cells").arg(unit.name).arg(row.line));
        auto decl = std::make_unique<InterfaceDecl>();
        decl->type.name = row.cells[0];
        decl->type.guid = QUuid::fromString(row.cells[1]);
        if (decl->type.guid.isNull())
            throw Exception(QStringLiteral("Unit %1, line %2: bad GUID").arg(unit.name).arg(row.line));
        decl->declaredOperations = row.cells[2].toInt();
        decl->document = row.cells[3] == QLatin1String("document");
        decl->encoding = expandNamespaceText(row.cells[4]);
        decl->ns = expandNamespaceText(row.cells[5]);
        decl->soapAction = expandNamespaceText(row.cells[6]);
        unit.interfaces.push_back(std::move(decl));
    }
    for (const TableSection* ops : table.sectionsNamed(QStringLiteral("operations"))) {
        InterfaceDecl* iface = nullptr;
        for (auto& i : unit.interfaces)
            if (i->type.name == ops->argument) iface = i.get();
        if (!iface)
            throw Exception(
                QStringLiteral("Unit %1: operations of unknown interface %2").arg(unit.name, ops->argument));
        for (const auto& row : ops->rows) {
            if (row.cells.size() != 3)
                throw Exception(
                    QStringLiteral("Unit %1, line %2: an operation row has 3 cells").arg(unit.name).arg(row.line));
            OperationDecl op;
            op.name = row.cells[0];
            if (row.cells[1] != QLatin1String("none"))
                for (const QString& p : row.cells[1].split(QStringLiteral(", ")))
                    op.parameters.push_back(parseParameter(p));
            op.result = row.cells[2];
            iface->operations.push_back(std::move(op));
        }
    }
}

std::unique_ptr<BuiltUnit> buildUnit(const QString& tableName, const QString& tableText) {
    const TableText table = TableText::parse(tableName, tableText);
    const TableSection* infos = table.section(QStringLiteral("method infos"));
    const bool freight = infos && !infos->rows.empty() && infos->rows.front().text == QLatin1String("freight rule");
    return freight ? buildFreightUnit(table) : buildExplicitUnit(table);
}

} // namespace korva::services
