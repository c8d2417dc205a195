/*
 * Declares the invokable-interface registry. Its entries point at the caller's InterfaceType
 * objects instead of copying them, so those objects must outlive the registry. The Register
 * methods fill the lists in call order, the accessors expose them read-only, and findInterface
 * looks an entry up by name. The recorder is supplied at construction and is called by each
 * Register method.
 */
#pragma once

#include "interface_type.h"
#include "registry_call.h"

#include <QString>

#include <functional>
#include <vector>

namespace korva::soap {

// The invokable-interface registry: which interfaces exist, with their
// namespace, encoding, default SOAP action, style, and the extra information
// of their methods and parameters. Every call is recorded.
class TInvokableClassRegistry {
public:
    struct Interface {
        // Not owned; it is also the key that require matches later calls against.
        const InterfaceType* type = nullptr;
        QString ns;
        QString encoding;
        QString soapAction;
        // Set by RegisterInvokeOptions; true means document style.
        bool document = false;
    };
    struct MethodInfo {
        QString interfaceName;
        QString method;
        QString externalName;
        QString attributes;
        // Kept and recorded as given; the registry does not interpret the bits.
        int flags = 0;
    };
    struct ParamInfo {
        QString interfaceName;
        QString method;
        QString param;
        QString externalName;
        QString attributes;
        int flags = 0;
    };

    using Recorder = std::function<void(RegistryCall)>;
    // The recorder must be callable, because each Register method calls it unconditionally.
    explicit TInvokableClassRegistry(Recorder recorder) : record_(std::move(recorder)) {}

    void RegisterInterface(const InterfaceType& type, const QString& ns, const QString& encoding,
                           const QString& documentation = {}, const QString& externalName = {});
    void RegisterDefaultSOAPAction(const InterfaceType& type, const QString& action);
    void RegisterInvokeOptions(const InterfaceType& type, InvokeOption option);
    void RegisterMethodInfo(const InterfaceType& type, const QString& method, const QString& externalName,
                            const QString& attributes, int flags);
    void RegisterParamInfo(const InterfaceType& type, const QString& method, const QString& param,
                           const QString& externalName, const QString& attributes, int flags);

    // nullptr when no interface of that name is registered.
    const Interface* findInterface(const QString& name) const;
    const std::vector<Interface>& interfaces() const { return interfaces_; }
    const std::vector<MethodInfo>& methodInfos() const { return methods_; }
    const std::vector<ParamInfo>& paramInfos() const { return params_; }

private:
    // Returns a mutable entry so the Register methods can set soapAction and document on it.
    Interface& require(const InterfaceType& type, const char* operation);

    Recorder record_;
    std::vector<Interface> interfaces_;
    std::vector<MethodInfo> methods_;
    std::vector<ParamInfo> params_;
};

} // namespace korva::soap
