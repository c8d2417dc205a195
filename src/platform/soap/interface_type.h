#pragma once

#include <QString>
#include <QUuid>

namespace korva::soap {

// An invokable interface as the registries know it: its name and GUID.
struct InterfaceType {
    QString name;
    QUuid guid;
};

enum class InvokeOption { ioDocument };

} // namespace korva::soap
