#pragma once

#include "type_info.h"

#include <QString>

#include <vector>

namespace korva::soap {

// The description of one remotable class: its names, namespace and the
// properties of its XML sequence. An element class derives from its type's
// class and adds nothing, so it reads its properties from there.
class RemotableClass {
public:
    RemotableClass(QString className, QString xmlName, QString ns, const RemotableClass* parent = nullptr);

    const QString& className() const { return className_; }
    const QString& xmlName() const { return xmlName_; }
    const QString& ns() const { return ns_; }
    const RemotableClass* parent() const { return parent_; }

    // Properties in sequence order (an element class answers its parent's).
    const std::vector<PropertyInfo>& properties() const;
    // Index of the property, or -1.
    int indexOf(const QString& name) const;
    void addProperty(PropertyInfo property);

    // True when the class is `other` or derives from it.
    bool inheritsFrom(const RemotableClass* other) const;

private:
    QString className_;
    QString xmlName_;
    QString ns_;
    const RemotableClass* parent_;
    std::vector<PropertyInfo> properties_;
};

} // namespace korva::soap
