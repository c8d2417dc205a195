#include "services/declaration_units.h"

#include <gtest/gtest.h>

namespace korva::services {
namespace {

TEST(Catalogue, EveryUnitBuilds) {
    for (DeclarationUnit* unit : declarationUnits()) {
        try {
            const BuiltUnit& u = unit->declarations();
            int arrays = 0, enums = 0, aliases = 0, items = 0, params = 0;
            for (const auto& i : u.infos) {
                arrays += i.kind == soap::TypeInfo::Kind::Array;
                enums += i.kind == soap::TypeInfo::Kind::Enumeration;
                aliases += i.kind == soap::TypeInfo::Kind::TextAlias;
            }
            for (const auto& t : u.types) items += static_cast<int>(t.itemNames.size());
            for (const auto& m : u.methods) params += static_cast<int>(m.params.size());
            std::printf("%s classes %zu arrays %d enums %d aliases %d items %d methods %zu params %d\n",
                        qPrintable(unit->name()), u.classes.size(), arrays, enums, aliases, items, u.methods.size(), params);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

} // namespace
} // namespace korva::services
