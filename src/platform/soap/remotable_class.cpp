/*
 * Holds a class's names and its property list. A class with a parent keeps no properties of its
 * own and answers its parent's, recursively up to the first class without a parent.
 */
#include "remotable_class.h"

#include "platform/exception.h"

namespace korva::soap {

RemotableClass::RemotableClass(QString className, QString xmlName, QString ns, const RemotableClass* parent)
    : className_(std::move(className)), xmlName_(std::move(xmlName)), ns_(std::move(ns)), parent_(parent) {}

const std::vector<PropertyInfo>& RemotableClass::properties() const {
    return parent_ ? parent_->properties() : properties_;
}

int RemotableClass::indexOf(const QString& name) const {
    const auto& props = properties();
    for (std::size_t i = 0; i < props.size(); ++i)
        if (props[i].name == name) return static_cast<int>(i);
    return -1;
}

void RemotableClass::addProperty(PropertyInfo property) {
    // Properties go only on a class without a parent, so an element class never holds a list that
    // properties() would hide.
    if (parent_) throw Exception(QStringLiteral("Element class %1 adds no properties").arg(className_));
    properties_.push_back(std::move(property));
}

// Walks the parent chain starting at the class itself; a null other never matches.
bool RemotableClass::inheritsFrom(const RemotableClass* other) const {
    for (const RemotableClass* c = this; c; c = c->parent_)
        if (c == other) return true;
    return false;
}

} // namespace korva::soap
