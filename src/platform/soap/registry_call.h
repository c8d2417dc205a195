#pragma once

#include <QString>
#include <QStringList>

namespace korva::soap {

// One call made on a registry, with its arguments as the caller gave them
// (texts as they are, flags and options in decimal, a class or type by its
// declared name). The run time keeps every call, in order, for as long as
// the registries live.
struct RegistryCall {
    QString registry;  // "TInvokableClassRegistry" or "TRemotableTypeRegistry"
    QString operation; // "RegisterInterface", "RegisterXSClass" ...
    QStringList arguments;

    bool operator==(const RegistryCall&) const = default;
};

} // namespace korva::soap
