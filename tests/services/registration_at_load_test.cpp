// Loading the module registers every declaration unit with the SOAP run
// time's registries, in load order, and builds the field maps; unloading it
// leaves nothing behind.
#include "module_library.h"

#include "jsonmaps/udedados_para_json.h"
#include "platform/soap/soap_runtime.h"
#include "services/catalogue/namespaces.h"
#include "services/declaration_units.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace korva::soap {
namespace {

// Builds a full data-contract namespace by appending a dotted path to the catalogue's base. For
// example, contract("Dominio.ObjetosDeValor.Embarcador.Pessoas") gives the base followed by that
// path, which is then matched against the namespace arguments of recorded calls.
QString contract(const char* path) { return services::ns::kDataContractBase + QString::fromLatin1(path); }

// The module loaded once for the suite; its own settings file is absent.
class RegistrationAtLoad : public ::testing::Test {
public:
    // Runs once before the first test of the suite, so every fixture test inspects the
    // registrations of one single module load rather than of a load per test.
    static void SetUpTestSuite() {
        dir_ = std::make_unique<QTemporaryDir>();
        // Points KORVA_SETTINGS at a file inside the fresh temporary directory that is never
        // created, so the module is loaded with no settings file; it is set before the module is
        // constructed on the next line.
        qputenv("KORVA_SETTINGS", (dir_->path() + QStringLiteral("/absent.conf")).toLocal8Bit());
        // Constructing the library loads the module, whose declaration units make the registry
        // calls that registryCalls() then returns to every test.
        module_ = std::make_unique<host::ModuleLibrary>(QStringLiteral(KORVA_MODULE_PATH));
    }
    static void TearDownTestSuite() {
        // The module is released before the directory, so the unload happens while the directory
        // named by KORVA_SETTINGS still exists.
        module_.reset();
        dir_.reset();
    }

protected:
    // The calls of each unit: from its first interface to the next unit's.
    static std::map<QString, std::vector<RegistryCall>> callsByUnit() {
        // Maps each interface name to the unit that declares it, so that a recorded
        // RegisterInterface call can be attributed to its unit.
        std::map<QString, QString> unitOfInterface;
        for (services::DeclarationUnit* u : services::declarationUnits())
            for (const auto& i : u->declarations().interfaces) unitOfInterface[i->type.name] = u->name();
        std::map<QString, std::vector<RegistryCall>> byUnit;
        // Empty until the first RegisterInterface call; any call recorded before it would be
        // grouped under the empty key, which the total check in the counts test would catch.
        QString current;
        for (const RegistryCall& c : registryCalls()) {
            // at() throws std::out_of_range for an interface that no unit declares, so an
            // unexpected interface stops the test instead of being silently miscounted.
            if (c.operation == QLatin1String("RegisterInterface")) current = unitOfInterface.at(c.arguments.value(0));
            // Every call up to the next unit's first interface joins the current group. A unit
            // with several interfaces, such as WSIntegracaoRavex with three, stays one group
            // because all of them map to the same unit name.
            byUnit[current].push_back(c);
        }
        return byUnit;
    }

    // Keeps the calls of one operation in the order they were recorded, across all units.
    static std::vector<RegistryCall> callsNamed(const QString& operation) {
        std::vector<RegistryCall> found;
        for (const RegistryCall& c : registryCalls())
            if (c.operation == operation) found.push_back(c);
        return found;
    }

    // Static so that the suite-level set-up and tear-down can share them; they are defined just
    // after the class.
    static std::unique_ptr<QTemporaryDir> dir_;
    static std::unique_ptr<host::ModuleLibrary> module_;
};

std::unique_ptr<QTemporaryDir> RegistrationAtLoad::dir_;
std::unique_ptr<host::ModuleLibrary> RegistrationAtLoad::module_;

TEST_F(RegistrationAtLoad, EachUnitRegistersItsCountsInLoadOrder) {
    // Published counts where the declarations determine them; where they
    // cannot (the freight units' complex types whose element lists are not
    // given, so that the types they reach are unknown), the count these
    // declarations yield, with the published one beside it.
    struct Row {
        const char* unit;
        int interfaces, classes, typeInfos, itemNames, methodInfos, paramInfos;
        int publishedClasses, publishedTypeInfos, publishedItemNames;
    };
    // One row per unit, in the order declarationUnits() returns them. The published columns are
    // not asserted; they only stand beside the derived counts, for example 242 classes for
    // WSCargas against 468 published.
    const Row rows[] = {
        {"WSIntegracaoRavex", 3, 35, 16, 6, 0, 0, 35, 16, 6},
        {"WSIntegracaoSafeTrace", 1, 0, 0, 0, 0, 0, 0, 0, 0},
        {"WS_CEP", 1, 1, 1, 0, 0, 0, 1, 1, 0},
        {"WSCargas", 1, 242, 49, 21, 101, 187, 468, 180, 117},
        {"WSNFe", 1, 76, 18, 6, 34, 82, 174, 80, 32},
        {"WSCTe", 1, 96, 19, 8, 42, 110, 238, 111, 53},
        {"WSMDFe", 1, 48, 10, 7, 11, 28, 94, 49, 21},
        {"InvoiceCareServices1", 1, 0, 2, 0, 0, 0, 0, 2, 0},
        {"WS_MDE", 1, 1, 1, 0, 0, 0, 1, 1, 0},
        {"U_RoterizacaoVisilogWS", 1, 0, 0, 0, 0, 0, 0, 0, 0},
        {"WS_PamCard", 1, 2, 1, 1, 1, 2, 2, 1, 1},
        {"U_AverbacaoSeguroATM", 1, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    const auto byUnit = callsByUnit();
    const auto units = services::declarationUnits();
    // The rows are matched by position, so the counts must agree before rows[u] is indexed.
    ASSERT_EQ(units.size(), std::size(rows));
    // Units follow one another in load order.
    QStringList order;
    for (const RegistryCall& c : callsNamed(QStringLiteral("RegisterInterface"))) order.append(c.arguments.value(0));
    // Fourteen interfaces: three from WSIntegracaoRavex and one from each of the other eleven
    // units, in the same order as the rows.
    EXPECT_EQ(order,
              (QStringList{"SiviraFullWebServiceSoap", "SiviraFullWebServiceHttpGet", "SiviraFullWebServiceHttpPost",
                           "LeitorCarnesWS", "ISDMCep", "ICargas", "INFe", "ICTe", "IMDFe", "InvoiceCareServicesSoap",
                           "ISDM", "VisiLog_Rotas_PRO_WSSoap", "WSTransacional", "ATMWebSvrPortType"}));
    int total = 0;
    for (std::size_t u = 0; u < units.size(); ++u) {
        const Row& r = rows[u];
        EXPECT_EQ(units[u]->name(), QLatin1String(r.unit));
        std::map<QString, int> count;
        // at() requires every unit to have a group, which holds only if each unit registered at
        // least one interface.
        for (const RegistryCall& c : byUnit.at(units[u]->name())) ++count[c.operation];
        // Summed over all units and compared with the full call count below, so no recorded call
        // can fall outside some unit's group.
        total += static_cast<int>(byUnit.at(units[u]->name()).size());
        EXPECT_EQ(count["RegisterInterface"], r.interfaces) << r.unit;
        // Each interface gets exactly one default SOAP action, so this count always equals the
        // number of interfaces.
        EXPECT_EQ(count["RegisterDefaultSOAPAction"], r.interfaces) << r.unit;
        EXPECT_EQ(count["RegisterXSClass"], r.classes) << r.unit;
        EXPECT_EQ(count["RegisterXSInfo"], r.typeInfos) << r.unit;
        EXPECT_EQ(count["RegisterExternalPropName"], r.itemNames) << r.unit;
        EXPECT_EQ(count["RegisterMethodInfo"], r.methodInfos) << r.unit;
        EXPECT_EQ(count["RegisterParamInfo"], r.paramInfos) << r.unit;
    }
    EXPECT_EQ(total, static_cast<int>(registryCalls().size()));
    EXPECT_EQ(callsNamed(QStringLiteral("RegisterInterface")).size(), 14u);
    EXPECT_EQ(callsNamed(QStringLiteral("RegisterDefaultSOAPAction")).size(), 14u);
    // Invoke options have no column in the rows; only their total over the fourteen interfaces is
    // checked.
    EXPECT_EQ(callsNamed(QStringLiteral("RegisterInvokeOptions")).size(), 9u);
    // 189 is the row sum 101 + 34 + 42 + 11 + 1, and 409 below is 187 + 82 + 110 + 28 + 2. The
    // final sum adds the rows' classes (501), type infos (117) and item names (49).
    EXPECT_EQ(callsNamed(QStringLiteral("RegisterMethodInfo")).size(), 189u);
    EXPECT_EQ(callsNamed(QStringLiteral("RegisterParamInfo")).size(), 409u);
    // The published total is 2,319; the catalogue yields the classes, type
    // informations and item names above: 117 type informations, the plain
    // arrays that the suffixed ones imply included (seven in WSCargas, two in
    // WSCTe, whose item classes the units already declare).
    EXPECT_EQ(registryCalls().size(), 14u + 14u + 9u + 189u + 409u + 501u + 117u + 49u);
}

TEST_F(RegistrationAtLoad, WithinAUnitInterfacesComeFirstThenMethodsThenTypesEachWithItsItemNames) {
    for (const auto& [unit, calls] : callsByUnit()) {
        // Tracks the ordering rules within one unit; the phase only moves forward, so a call of an
        // earlier phase after a later one fails.
        int phase = 0; // 0 interfaces, 1 methods, 2 types
        QString lastClass;
        QString lastInterface;
        for (const RegistryCall& c : calls) {
            const QString& op = c.operation;
            if (op == QLatin1String("RegisterInterface")) {
                // Interfaces are allowed only before any method or type of the unit.
                EXPECT_EQ(phase, 0) << unit.toStdString();
                // Remembered so that the settings calls that follow can be checked against this
                // interface.
                lastInterface = c.arguments.value(0);
            } else if (op == QLatin1String("RegisterDefaultSOAPAction") ||
                       op == QLatin1String("RegisterInvokeOptions")) {
                EXPECT_EQ(phase, 0) << unit.toStdString();
                // The default SOAP action and the invoke options must follow their own interface,
                // before the unit's next interface.
                EXPECT_EQ(c.arguments.value(0), lastInterface) << "settings follow their own interface";
            } else if (op == QLatin1String("RegisterMethodInfo")) {
                // Method infos may follow one another, but none may come after a type.
                EXPECT_LE(phase, 1) << unit.toStdString();
                phase = 1;
            } else if (op == QLatin1String("RegisterParamInfo")) {
                // Parameter infos are allowed only after a method info and before the first type.
                EXPECT_EQ(phase, 1) << unit.toStdString();
            } else if (op == QLatin1String("RegisterXSClass")) {
                phase = 2;
                // Remembers the class so that the item names following it can be matched to it.
                lastClass = c.arguments.value(0);
            } else if (op == QLatin1String("RegisterXSInfo")) {
                phase = 2;
                // A type info clears the class, so an item name separated from its class by a type
                // info fails the check below.
                lastClass.clear();
            } else if (op == QLatin1String("RegisterExternalPropName")) {
                // The first argument of an item name names its class, which must be the last class
                // registered with only item names in between.
                EXPECT_EQ(c.arguments.value(0), lastClass) << "item names follow their class at once";
            }
        }
    }
}

TEST_F(RegistrationAtLoad, SampleRegistrationsCarryTheirArguments) {
    const auto& calls = registryCalls();
    // Returns the index of the first call of `op` whose leading arguments equal `firstArgs`, or
    // calls.size() when none matches; callers compare with size() before indexing.
    const auto at = [&](const QString& op, const QStringList& firstArgs) {
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i].operation == op && calls[i].arguments.mid(0, firstArgs.size()) == firstArgs) return i;
        return calls.size();
    };
    const QString dotnet = services::ns::kDotNetDefault;
    const std::size_t cargas = at(QStringLiteral("RegisterInterface"), {QStringLiteral("ICargas")});
    // Guarantees that the four calls checked after ICargas's registration exist before they are
    // indexed.
    ASSERT_LT(cargas + 4, calls.size());
    EXPECT_EQ(calls[cargas].arguments,
              (QStringList{"ICargas", "{84AE44A1-D31A-3469-0250-07F89224BC94}", dotnet, "utf-8", "", ""}));
    EXPECT_EQ(calls[cargas + 1].operation, QStringLiteral("RegisterDefaultSOAPAction"));
    // The default action is the .NET default namespace, the interface name, and an
    // "%operationName%" placeholder.
    EXPECT_EQ(calls[cargas + 1].arguments, (QStringList{"ICargas", dotnet + "ICargas/%operationName%"}));
    EXPECT_EQ(calls[cargas + 2].arguments, (QStringList{"ICargas", "ioDocument"}));
    // The first method info comes directly after the interface's settings; its arguments are
    // checked exactly as recorded.
    EXPECT_EQ(calls[cargas + 3].arguments,
              (QStringList{"ICargas", "GerarEncaixeRetira", "", "[ReturnName=\"GerarEncaixeRetiraResult\"]", "5"}));
    // Its first parameter info follows at once, carrying the parameter's own data-contract
    // namespace as a Namespace option.
    EXPECT_EQ(
        calls[cargas + 4].arguments,
        (QStringList{"ICargas", "GerarEncaixeRetira", "carregamentoIntegracao", "",
                     "[Namespace=\"" + contract("Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira") + "\"]",
                     "4"}));

    const QString unilever = contract("Dominio.ObjetosDeValor.WebService.Rest.Unilever");
    const std::size_t pedido5 = at(QStringLiteral("RegisterXSClass"), {QStringLiteral("Pedido5")});
    ASSERT_LT(pedido5 + 1, calls.size());
    EXPECT_EQ(calls[pedido5].arguments, (QStringList{"Pedido5", unilever, "Pedido5", "Pedido", "False", "xoDefault"}));
    // The element class is registered right after its array type and shares the array type's XML
    // name, "Pedido".
    EXPECT_EQ(calls[pedido5 + 1].arguments, (QStringList{"Pedido", unilever, "Pedido", "", "False", "xoDefault"}))
        << "the element class follows its type, under the same XML name";

    const QString pessoas = contract("Dominio.ObjetosDeValor.Embarcador.Pessoas");
    // The loads, NF-e and CT-e units each register their own class; so does
    // the MDF-e unit, whose manifest names the carrier company that holds it.
    QStringList certificados;
    const auto byUnit = callsByUnit();
    // Collects every unit that registers a class named Certificado2, each with the same namespace
    // and XML names.
    for (const auto& [unit, unitCalls] : byUnit)
        for (const RegistryCall& c : unitCalls)
            if (c.operation == QLatin1String("RegisterXSClass") &&
                c.arguments.value(0) == QLatin1String("Certificado2")) {
                certificados.append(unit);
                EXPECT_EQ(c.arguments.mid(1, 3), (QStringList{pessoas, "Certificado2", "Certificado"}));
            }
    // Sorted because the map of groups is keyed by unit name, not by load order.
    certificados.sort();
    EXPECT_EQ(certificados, (QStringList{"WSCTe", "WSCargas", "WSMDFe", "WSNFe"}));
    // Even with four registrations under the same XML name and namespace, the registry lookup
    // finds a class.
    ASSERT_NE(RemTypeRegistry().findClass(QStringLiteral("Certificado"), pessoas), nullptr);

    const std::size_t table = at(QStringLiteral("RegisterXSClass"), {QStringLiteral("sgrRetornaReservasCliente")});
    ASSERT_LT(table + 1, calls.size());
    // The call right after the class is its item name, giving the Table property the array item
    // name Table1.
    EXPECT_EQ(calls[table + 1].arguments,
              (QStringList{"sgrRetornaReservasCliente", "Table", "[ArrayItemName=\"Table1\"]"}));

    const QString enumeradores = contract("Dominio.ObjetosDeValor.Embarcador.Enumeradores");
    // The type info is registered with an empty fourth argument.
    EXPECT_LT(at(QStringLiteral("RegisterXSInfo"),
                 {QStringLiteral("TipoEmbarcacao"), enumeradores, QStringLiteral("TipoEmbarcacao"), QString()}),
              calls.size());
    const TypeInfo* embarcacao = RemTypeRegistry().findInfo(QStringLiteral("TipoEmbarcacao"), enumeradores);
    ASSERT_NE(embarcacao, nullptr);
    EXPECT_EQ(embarcacao->kind, TypeInfo::Kind::Enumeration);
    // Member names keep their non-ASCII characters as declared.
    EXPECT_TRUE(embarcacao->members.contains(QStringLiteral("LançamentoDeLinhas")));
}

TEST_F(RegistrationAtLoad, FieldMapsAreBuiltAndAUnitEnteredAgainRegistersNothing) {
    ASSERT_NE(jsonmaps::ListaCamposTitulo, nullptr);
    EXPECT_EQ(jsonmaps::ListaCamposTitulo->Count(), 58);
    EXPECT_EQ(jsonmaps::ListaCamposConvenio->Count(), 15);
    // One module load has run the field-map unit's initialization once.
    EXPECT_EQ(jsonmaps::contadorUDeDadosParaJSON(), 1);

    services::DeclarationUnit* cep = services::declarationUnit(QStringLiteral("WS_CEP"));
    const std::size_t before = registryCalls().size();
    // Entering a unit a second time only raises its counter, from the load's 1 to 2, and makes no
    // registry call.
    cep->initialization();
    EXPECT_EQ(cep->counter(), 2);
    EXPECT_EQ(registryCalls().size(), before);
    // Balanced by this finalization, the counter returns to the load's 1, and the registrations
    // stay.
    cep->finalization();
    EXPECT_EQ(cep->counter(), 1);
    EXPECT_EQ(registryCalls().size(), before) << "a finalization unregisters nothing";
}

TEST(RegistrationAtUnload, UnloadingTheModuleLeavesNoRegistrationAndNoFieldMapBehind) {
    QTemporaryDir dir;
    // The same absent settings file as the fixture, in a directory of this test's own.
    qputenv("KORVA_SETTINGS", (dir.path() + QStringLiteral("/absent.conf")).toLocal8Bit());
    {
        // Scoped so that the library's destructor unloads the module at the closing brace.
        host::ModuleLibrary module(QStringLiteral(KORVA_MODULE_PATH));
        ASSERT_TRUE(registriesExist());
        ASSERT_FALSE(registryCalls().empty());
        // LibExit runs on its own here, and the assertion after it shows that the registries
        // survive it.
        module.LibExit();
        EXPECT_TRUE(registriesExist()) << "LibExit leaves the registrations to the unload";
    }
    // Only once the module is unloaded are the registries and the recorded calls gone, every field
    // map null, and every counter back to 0.
    EXPECT_FALSE(registriesExist());
    EXPECT_TRUE(registryCalls().empty());
    EXPECT_EQ(jsonmaps::ListaCamposTitulo, nullptr);
    EXPECT_EQ(jsonmaps::ListaCamposImpressao, nullptr);
    EXPECT_EQ(jsonmaps::ListaCamposCedente, nullptr);
    EXPECT_EQ(jsonmaps::ListaCamposConta, nullptr);
    EXPECT_EQ(jsonmaps::ListaCamposConvenio, nullptr);
    EXPECT_EQ(jsonmaps::contadorUDeDadosParaJSON(), 0);
    for (services::DeclarationUnit* u : services::declarationUnits())
        EXPECT_EQ(u->counter(), 0) << u->name().toStdString();
}

} // namespace
} // namespace korva::soap
