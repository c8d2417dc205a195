/*
 * Stores type registrations in three lists, in call order, and answers lookups by linear search
 * over them. The constructor seeds the XML Schema built-in names without recording them. Each
 * Register method records its arguments first, then appends an entry that points at the caller's
 * class or TypeInfo, so that object must outlive the registry.
 */
#include "remotable_type_registry.h"

namespace korva::soap {

namespace {
const QString kRegistry = QStringLiteral("TRemotableTypeRegistry");
}

TRemotableTypeRegistry::TRemotableTypeRegistry(Recorder recorder)
    : record_(std::move(recorder)),
      builtIns_({QStringLiteral("string"), QStringLiteral("int"), QStringLiteral("long"), QStringLiteral("short"),
                 QStringLiteral("unsignedByte"), QStringLiteral("double"), QStringLiteral("boolean"),
                 QStringLiteral("decimal"), QStringLiteral("dateTime"), QStringLiteral("anyType"),
                 QStringLiteral("base64Binary")}) {}

void TRemotableTypeRegistry::RegisterXSClass(const RemotableClass& cls, const QString& ns, const QString& className,
                                             const QString& xmlName, bool isScalar, MultiRefOption) {
    record_({kRegistry,
             QStringLiteral("RegisterXSClass"),
             {cls.className(), ns, className, xmlName, isScalar ? QStringLiteral("True") : QStringLiteral("False"),
              QStringLiteral("xoDefault")}});
    classes_.push_back({&cls, ns, className, xmlName});
}

void TRemotableTypeRegistry::RegisterXSInfo(const TypeInfo& info, const QString& ns, const QString& typeName,
                                            const QString& xmlName) {
    record_({kRegistry, QStringLiteral("RegisterXSInfo"), {info.typeName, ns, typeName, xmlName}});
    infos_.push_back({&info, ns, typeName, xmlName});
}

void TRemotableTypeRegistry::RegisterExternalPropName(const RemotableClass& cls, const QString& property,
                                                      const QString& attributes) {
    record_({kRegistry, QStringLiteral("RegisterExternalPropName"), {cls.className(), property, attributes}});
    propNames_.push_back({&cls, property, attributes});
}

// The namespace must match exactly, and the name is compared with effectiveXmlName, so a class
// registered without an XML name is found by its class name. The first match wins.
const RemotableClass* TRemotableTypeRegistry::findClass(const QString& xmlName, const QString& ns) const {
    for (const ClassEntry& e : classes_)
        if (e.ns == ns && e.effectiveXmlName() == xmlName) return e.cls;
    return nullptr;
}

const TypeInfo* TRemotableTypeRegistry::findInfo(const QString& xmlName, const QString& ns) const {
    for (const InfoEntry& e : infos_)
        if (e.ns == ns && e.effectiveXmlName() == xmlName) return e.info;
    return nullptr;
}

QString TRemotableTypeRegistry::externalPropName(const RemotableClass& cls, const QString& property) const {
    // Matches the class by address and the property by name; the first registration counts.
    for (const ExternalPropName& e : propNames_)
        if (e.cls == &cls && e.property == property) return e.attributes;
    return {};
}

} // namespace korva::soap
