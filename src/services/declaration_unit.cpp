#include "declaration_unit.h"

#include "platform/soap/soap_runtime.h"

namespace korva::services {

const BuiltUnit& DeclarationUnit::declarations() const {
    if (!built_) built_ = buildUnit(name_, QString::fromUtf8(table_));
    return *built_;
}

void DeclarationUnit::initialization() {
    // Counted once registered: a table that fails to build leaves the unit
    // unstarted, so the next entry tries again instead of doing nothing.
    if (counter_ == 0) registerAll();
    ++counter_;
}

void DeclarationUnit::finalization() { --counter_; }

void DeclarationUnit::registerAll() const {
    const BuiltUnit& unit = declarations();
    soap::TInvokableClassRegistry& invokable = soap::InvRegistry();
    soap::TRemotableTypeRegistry& types = soap::RemTypeRegistry();
    for (const auto& iface : unit.interfaces) {
        invokable.RegisterInterface(iface->type, iface->ns, iface->encoding, QString(), QString());
        invokable.RegisterDefaultSOAPAction(iface->type, iface->soapAction);
        if (iface->document) invokable.RegisterInvokeOptions(iface->type, soap::InvokeOption::ioDocument);
    }
    for (const MethodRegistration& m : unit.methods) {
        invokable.RegisterMethodInfo(m.iface->type, m.method, QString(), m.attributes, m.flags);
        for (const ParamRegistration& p : m.params)
            invokable.RegisterParamInfo(m.iface->type, m.method, p.param, QString(), p.attributes, p.flags);
    }
    for (const TypeRegistration& t : unit.types) {
        if (t.cls) {
            types.RegisterXSClass(*t.cls, t.ns, t.name, t.xmlNameArgument);
            for (const auto& [property, attributes] : t.itemNames)
                types.RegisterExternalPropName(*t.cls, property, attributes);
        } else {
            types.RegisterXSInfo(*t.info, t.ns, t.name, t.xmlNameArgument);
        }
    }
}

} // namespace korva::services
