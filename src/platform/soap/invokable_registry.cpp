/*
 * Keeps the invokable-interface registrations in three lists and passes a record of each call to
 * the recorder before acting on it. Later calls find their interface by the address of its
 * InterfaceType, so the same object must be passed again. Method and parameter infos are stored by
 * interface name, with no check that the interface was registered. Because the call is recorded
 * first, a call that throws for an unregistered interface still appears in the record.
 */
#include "invokable_registry.h"

#include "platform/exception.h"

namespace korva::soap {

namespace {
const QString kRegistry = QStringLiteral("TInvokableClassRegistry");

QString typeText(const InterfaceType& type) { return type.name; }
} // namespace

// Linear search by identity of the InterfaceType object, not by its name. When an interface was
// registered twice, the first entry wins. Throws, naming the operation, when nothing matches.
TInvokableClassRegistry::Interface& TInvokableClassRegistry::require(const InterfaceType& type, const char* operation) {
    for (Interface& i : interfaces_)
        if (i.type == &type) return i;
    throw Exception(QStringLiteral("%1: interface %2 is not registered").arg(QLatin1String(operation), type.name));
}

void TInvokableClassRegistry::RegisterInterface(const InterfaceType& type, const QString& ns, const QString& encoding,
                                                const QString& documentation, const QString& externalName) {
    // The GUID is recorded in braces and in upper case. The documentation and external name are
    // recorded but not kept in the entry.
    record_(
        {kRegistry,
         QStringLiteral("RegisterInterface"),
         {typeText(type), type.guid.toString(QUuid::WithBraces).toUpper(), ns, encoding, documentation, externalName}});
    interfaces_.push_back({&type, ns, encoding, {}, false});
}

void TInvokableClassRegistry::RegisterDefaultSOAPAction(const InterfaceType& type, const QString& action) {
    record_({kRegistry, QStringLiteral("RegisterDefaultSOAPAction"), {typeText(type), action}});
    require(type, "RegisterDefaultSOAPAction").soapAction = action;
}

void TInvokableClassRegistry::RegisterInvokeOptions(const InterfaceType& type, InvokeOption option) {
    record_({kRegistry,
             QStringLiteral("RegisterInvokeOptions"),
             {typeText(type), option == InvokeOption::ioDocument ? QStringLiteral("ioDocument") : QString()}});
    // InvokeOption has the single enumerator ioDocument, which sets the entry to document style.
    require(type, "RegisterInvokeOptions").document = option == InvokeOption::ioDocument;
}

void TInvokableClassRegistry::RegisterMethodInfo(const InterfaceType& type, const QString& method,
                                                 const QString& externalName, const QString& attributes, int flags) {
    record_({kRegistry,
             QStringLiteral("RegisterMethodInfo"),
             {typeText(type), method, externalName, attributes, QString::number(flags)}});
    methods_.push_back({type.name, method, externalName, attributes, flags});
}

void TInvokableClassRegistry::RegisterParamInfo(const InterfaceType& type, const QString& method, const QString& param,
                                                const QString& externalName, const QString& attributes, int flags) {
    record_({kRegistry,
             QStringLiteral("RegisterParamInfo"),
             {typeText(type), method, param, externalName, attributes, QString::number(flags)}});
    params_.push_back({type.name, method, param, externalName, attributes, flags});
}

// Matches by interface name, unlike require, which matches by the InterfaceType object.
const TInvokableClassRegistry::Interface* TInvokableClassRegistry::findInterface(const QString& name) const {
    for (const Interface& i : interfaces_)
        if (i.type->name == name) return &i;
    return nullptr;
}

} // namespace korva::soap
