#pragma once

#include "registry_call.h"
#include "remotable_class.h"
#include "type_info.h"

#include <QString>

#include <functional>
#include <vector>

namespace korva::soap {

// The remotable-type registry: classes and type informations by XML name and
// namespace, and the item element names of array-valued properties. Holds
// the XML Schema's built-in types from its creation. Every registration call
// is recorded; the built-in types are not calls.
class TRemotableTypeRegistry {
public:
    enum class MultiRefOption { Default };

    struct ClassEntry {
        const RemotableClass* cls = nullptr;
        QString ns;
        QString className;
        QString xmlName; // as given: empty when equal to the class name
        QString effectiveXmlName() const { return xmlName.isEmpty() ? className : xmlName; }
    };
    struct InfoEntry {
        const TypeInfo* info = nullptr;
        QString ns;
        QString typeName;
        QString xmlName;
        QString effectiveXmlName() const { return xmlName.isEmpty() ? typeName : xmlName; }
    };
    struct ExternalPropName {
        const RemotableClass* cls = nullptr;
        QString property;
        QString attributes;
    };

    using Recorder = std::function<void(RegistryCall)>;
    explicit TRemotableTypeRegistry(Recorder recorder);

    void RegisterXSClass(const RemotableClass& cls, const QString& ns, const QString& className,
                         const QString& xmlName = {}, bool isScalar = false,
                         MultiRefOption multiRef = MultiRefOption::Default);
    void RegisterXSInfo(const TypeInfo& info, const QString& ns, const QString& typeName, const QString& xmlName = {});
    void RegisterExternalPropName(const RemotableClass& cls, const QString& property, const QString& attributes);

    // The first class registered under that XML name and namespace; nullptr when none.
    const RemotableClass* findClass(const QString& xmlName, const QString& ns) const;
    const TypeInfo* findInfo(const QString& xmlName, const QString& ns) const;
    bool isBuiltIn(const QString& xmlName) const { return builtIns_.contains(xmlName); }
    // The attribute text registered for a class's property, empty when none.
    QString externalPropName(const RemotableClass& cls, const QString& property) const;

    const std::vector<ClassEntry>& classes() const { return classes_; }
    const std::vector<InfoEntry>& infos() const { return infos_; }
    const std::vector<ExternalPropName>& externalPropNames() const { return propNames_; }

private:
    Recorder record_;
    QStringList builtIns_;
    std::vector<ClassEntry> classes_;
    std::vector<InfoEntry> infos_;
    std::vector<ExternalPropName> propNames_;
};

} // namespace korva::soap
