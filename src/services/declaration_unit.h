#pragma once

#include "catalogue/unit_builder.h"

#include <QString>

#include <memory>

namespace korva::services {

// One declaration unit: its table, built into classes the first time it is
// needed, and its initialization and finalization. The initialization
// registers the unit's interfaces, method and parameter informations and
// types with the SOAP run time's registries, once: a per-unit counter makes a
// second entry do nothing. The finalization only steps the counter back; it
// unregisters nothing (the registries go with the run time).
class DeclarationUnit {
public:
    DeclarationUnit(QString name, const char* table) : name_(std::move(name)), table_(table) {}

    const QString& name() const { return name_; }
    // The unit's declarations; built from the table on first use (throws when the table is malformed).
    const BuiltUnit& declarations() const;

    void initialization();
    void finalization();
    int counter() const { return counter_; }

private:
    void registerAll() const;

    QString name_;
    const char* table_;
    mutable std::unique_ptr<BuiltUnit> built_;
    int counter_ = 0;
};

} // namespace korva::services
