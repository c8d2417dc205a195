// The declaration units built from their tables, compared with the
// services' published declarations: interfaces and their settings,
// operations, the freight registration rule, suffixed class names, element
// lists and enumerations.
#include "services/catalogue/freight_catalogue.h"
#include "services/catalogue/namespaces.h"
#include "services/declaration_units.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace korva::services {
namespace {

using soap::ValueKind;

// Looks a declaration unit up by name and returns its built declarations. An unknown name throws
// runtime_error carrying the name, so a misspelt unit fails the test with that name rather than a
// null dereference.
const BuiltUnit& unit(const char* name) {
    DeclarationUnit* u = declarationUnit(QString::fromLatin1(name));
    if (!u) throw std::runtime_error(name);
    return u->declarations();
}

// Searches one interface's operations linearly by name. The interface must exist in the unit,
// since findInterface's result is used directly. An operation that is not found throws with its
// name.
const OperationDecl& operation(const char* unitName, const char* iface, const char* op) {
    for (const OperationDecl& o : unit(unitName).findInterface(QString::fromLatin1(iface))->operations)
        if (o.name == QLatin1String(op)) return o;
    throw std::runtime_error(op);
}

// Matches a registration on both the interface's type name and the method name, and the first
// match wins. The interface is needed because one method name, such as
// SolicitarCancelamentoDoPedido, is registered by both ICargas and INFe.
const MethodRegistration& method(const char* unitName, const char* iface, const char* op) {
    for (const MethodRegistration& m : unit(unitName).methods)
        if (m.iface->type.name == QLatin1String(iface) && m.method == QLatin1String(op)) return m;
    throw std::runtime_error(op);
}

// Appends a dotted path to the data-contract base namespace. For example,
// contract("SGT.WebService") is kDataContractBase followed by SGT.WebService.
QString contract(const char* path) { return ns::kDataContractBase + QString::fromLatin1(path); }

// Each of the catalogue's interfaces is checked against a table of its registration settings:
// GUID, operation count, document style, encoding, namespace and SOAP action.
TEST(Catalogue, InterfacesCarryTheirRegistrationSettingsAndEveryDeclaredOperation) {
    struct Row {
        const char* unit;
        const char* name;
        const char* guid;
        int operations;
        bool document;
        const char* encoding;
        QString ns;
        QString action;
    };
    // This namespace is shared by several interfaces, and their action templates are built on it.
    const QString dotnet = ns::kDotNetDefault;
    const Row rows[] = {
        {"WSCargas", "ICargas", "{84AE44A1-D31A-3469-0250-07F89224BC94}", 101, true, "utf-8", dotnet,
         dotnet + "ICargas/%operationName%"},
        {"WSNFe", "INFe", "{962A44B6-80C1-3A54-84D7-09A893F36BCC}", 34, true, "utf-8", dotnet,
         dotnet + "INFe/%operationName%"},
        {"WSCTe", "ICTe", "{34419398-8DEB-8BCA-3692-08ABF2F5E622}", 42, true, "utf-8", dotnet,
         dotnet + "ICTe/%operationName%"},
        {"WSMDFe", "IMDFe", "{5C66A51F-2581-396D-29FE-2EF0CA825275}", 11, true, "utf-8", dotnet,
         dotnet + "IMDFe/%operationName%"},
        {"WSIntegracaoRavex", "SiviraFullWebServiceSoap", "{E24CA0A5-92F0-51BF-1AA6-0E95E3A55D99}", 27, true, "utf-8",
         ns::kTracking, ns::kTracking + "/%operationName%"},
        {"WSIntegracaoRavex", "SiviraFullWebServiceHttpGet", "{B967EE7D-5068-8102-A688-E873E4CF59D9}", 11, false,
         "utf-8", ns::kTracking, ""},
        {"WSIntegracaoRavex", "SiviraFullWebServiceHttpPost", "{6C49A10C-1583-6431-6EDC-3E776CC236E0}", 11, false,
         "utf-8", ns::kTracking, ""},
        {"WSIntegracaoSafeTrace", "LeitorCarnesWS", "{A48CE8A4-A109-2C0F-7C19-6F8A7CD753CD}", 1, true, "UTF-8",
         ns::kTraceability, ""},
        {"WS_CEP", "ISDMCep", "{FBC15975-7967-BAC4-3087-4AD43087F34B}", 9, false, "utf-8", "urn:U_SDM-ISDMCep",
         "urn:U_SDM-ISDMCep#%operationName%"},
        {"WS_MDE", "ISDM", "{6607CE3B-B9F4-6F4A-23F9-A2B5F01AC181}", 9, false, "utf-8", "urn:U_SDM-ISDM",
         "urn:U_SDM-ISDM#%operationName%"},
        {"WS_PamCard", "WSTransacional", "{A6A849BF-5D18-B19D-674A-39B261FB9539}", 1, true, "", ns::kPaymentCard, ""},
        {"InvoiceCareServices1", "InvoiceCareServicesSoap", "{FD8528D2-28B5-6B58-DB7B-2B480F856475}", 2, true, "utf-8",
         dotnet, dotnet + "%operationName%"},
        {"U_RoterizacaoVisilogWS", "VisiLog_Rotas_PRO_WSSoap", "{9077118E-58D1-808B-0617-66BCB229FBDB}", 3, true,
         "utf-8", dotnet, dotnet + "%operationName%"},
        {"U_AverbacaoSeguroATM", "ATMWebSvrPortType", "{7B838219-78E4-EEC2-9CDB-E58C0CBE8435}", 7, false, "ISO-8859-1",
         "urn:ATMWebSvr", "urn:ATMWebSvr#%operationName%"},
    };
    // The total over all units must be 14, the number of rows below. An interface added to any
    // unit fails here instead of going unchecked.
    int interfaces = 0;
    for (DeclarationUnit* u : declarationUnits()) interfaces += static_cast<int>(u->declarations().interfaces.size());
    EXPECT_EQ(interfaces, 14);
    for (const Row& r : rows) {
        const InterfaceDecl* i = unit(r.unit).findInterface(QString::fromLatin1(r.name));
        ASSERT_NE(i, nullptr) << r.name;
        // QUuid prints lower-case hex. toUpper makes the braced form comparable with the table's
        // upper-case strings.
        EXPECT_EQ(i->type.guid.toString(QUuid::WithBraces).toUpper(), QLatin1String(r.guid)) << r.name;
        EXPECT_EQ(static_cast<int>(i->operations.size()), r.operations) << r.name;
        // The built list and the declared count must both equal the table value, so an operation
        // lost while building shows up.
        EXPECT_EQ(i->declaredOperations, r.operations) << r.name;
        EXPECT_EQ(i->document, r.document) << r.name;
        // The encoding is compared exactly: "UTF-8" and "utf-8" are different table values, and
        // WSTransacional expects an empty encoding.
        EXPECT_EQ(i->encoding, QLatin1String(r.encoding)) << r.name;
        EXPECT_EQ(i->ns, r.ns) << r.name;
        // %operationName% stays in the template literally. Interfaces without an action template
        // expect an empty string.
        EXPECT_EQ(i->soapAction, r.action) << r.name;
    }
}

TEST(Catalogue, FreightOperationsRegisterTheirParametersByKind) {
    const QString enumeradores = contract("Dominio.Enumeradores");
    const QString result = QStringLiteral("[Namespace=\"%1\"]").arg(contract("SGT.WebService"));
    const MethodRegistration& averbar = method("WSCargas", "ICargas", "AverbarCarga");
    // The method is registered with flags 5. Of its parameters only four are registered, and the
    // fourth is the result, named after the method plus Result.
    EXPECT_EQ(averbar.attributes, QStringLiteral("[ReturnName=\"AverbarCargaResult\"]"));
    EXPECT_EQ(averbar.flags, 5);
    ASSERT_EQ(averbar.params.size(), 4u) << "integers and the decimal are not registered";
    EXPECT_EQ(averbar.params[0].param, QStringLiteral("numeroBooking"));
    EXPECT_EQ(averbar.params[0].attributes, QString());
    // Plain text parameters and the result get flags 4. The enumeration parameter forma gets flags
    // 0 and the namespace of the enumerations contract instead.
    EXPECT_EQ(averbar.params[0].flags, 4);
    EXPECT_EQ(averbar.params[1].param, QStringLiteral("numeroOrgemServico"));
    EXPECT_EQ(averbar.params[2].param, QStringLiteral("forma"));
    EXPECT_EQ(averbar.params[2].attributes, QStringLiteral("[Namespace=\"%1\"]").arg(enumeradores));
    EXPECT_EQ(averbar.params[2].flags, 0);
    EXPECT_EQ(averbar.params[3].param, QStringLiteral("AverbarCargaResult"));
    EXPECT_EQ(averbar.params[3].attributes, result);
    EXPECT_EQ(averbar.params[3].flags, 4);

    struct Case {
        const char* unit;
        const char* iface;
        const char* op;
        const char* param;
        QString attributes;
        int flags;
    };
    // Array parameters carry both a namespace and an ArrayItemName. The other listed parameters
    // are registered with empty attributes and flags 4.
    const Case cases[] = {
        {"WSNFe", "INFe", "EnviarStreamImagemCanhoto", "imagem", "[Namespace=\"" + ns::kWcfMessage + "\"]", 0},
        {"WSCargas", "ICargas", "AgruparCargas", "ProtocoloCargas",
         "[Namespace=\"" + ns::kSerializationArrays + "\", ArrayItemName=\"int\"]", 4},
        {"WSCargas", "ICargas", "AtualizarPLPeObejtoPostalCorreios", "postagensCorreios",
         "[Namespace=\"" + contract("Dominio.ObjetosDeValor.WebService.Carga") +
             "\", ArrayItemName=\"PostagemCorreios\"]",
         4},
        {"WSCargas", "ICargas", "GerarEncaixeRetira", "carregamentoIntegracao",
         "[Namespace=\"" + contract("Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira") + "\"]", 4},
        {"WSCargas", "ICargas", "BuscarCargasPorTransportadorV2", "naoRetornarCargasComplementares", "", 4},
        {"WSCargas", "ICargas", "AtualizarFaixaTemperatura", "faixaInicial", "", 4},
        {"WSCargas", "ICargas", "AtualizarFaixaTemperatura", "faixaFinal", "", 4},
        {"WSNFe", "INFe", "EnviarImagemCanhoto", "dataEntregaNotaCliente", "", 4},
        {"WSCTe", "ICTe", "VerificarSituacaoCTe", "chavesCTe",
         "[Namespace=\"" + ns::kSerializationArrays + "\", ArrayItemName=\"string\"]", 4},
    };
    for (const Case& c : cases) {
        const MethodRegistration& m = method(c.unit, c.iface, c.op);
        const auto it = std::find_if(m.params.begin(), m.params.end(),
                                     [&](const ParamRegistration& p) { return p.param == QLatin1String(c.param); });
        // ASSERT stops the test at a missing parameter, so the iterator is never dereferenced at
        // end.
        ASSERT_NE(it, m.params.end()) << c.op << "." << c.param;
        EXPECT_EQ(it->attributes, c.attributes) << c.op << "." << c.param;
        EXPECT_EQ(it->flags, c.flags) << c.op << "." << c.param;
    }
    // The same decimals of CriarFaixaTemperatura are not registered, nor the
    // date-time of AtualizarSituacaoMDFeAquaviario.
    for (const auto& [u, i, op] : {std::tuple{"WSCargas", "ICargas", "CriarFaixaTemperatura"},
                                   std::tuple{"WSMDFe", "IMDFe", "AtualizarSituacaoMDFeAquaviario"},
                                   std::tuple{"WSCargas", "ICargas", "BuscarCargasPorTransportador"}})
        for (const ParamRegistration& p : method(u, i, op).params)
            EXPECT_TRUE(
                p.param.startsWith(QLatin1String("codigoIntegracao")) || p.param == QLatin1String("descricao") ||
                p.param == QLatin1String(op) + QLatin1String("Result") || p.param == QLatin1String("chaveMDFe") ||
                p.param == QLatin1String("statusMDFe") || p.param == QLatin1String("protocolo") ||
                p.param == QLatin1String("mensagemRetornoSefaz") || p.param == QLatin1String("motivo"))
                << op << " registers " << p.param.toStdString();
    // Every registration of these three operations must have one of the allowed names, and
    // BuscarCargasPorTransportador registers exactly one.
    EXPECT_EQ(method("WSCargas", "ICargas", "BuscarCargasPorTransportador").params.size(), 1u);

    int methods = 0, params = 0, results = 0;
    for (const char* u : {"WSCargas", "WSNFe", "WSCTe", "WSMDFe"})
        for (const MethodRegistration& m : unit(u).methods) {
            ++methods;
            for (const ParamRegistration& p : m.params)
                ++(p.param == m.method + QLatin1String("Result") ? results : params);
        }
    // The 188 methods equal the operations of the four freight interfaces in the first test: 101 +
    // 34 + 42 + 11. Results also number 188, one per method.
    EXPECT_EQ(methods, 188);
    EXPECT_EQ(params, 219);
    EXPECT_EQ(results, 188);
    // Declared in two interfaces, registered by each.
    EXPECT_EQ(method("WSCargas", "ICargas", "SolicitarCancelamentoDoPedido").params.size(),
              method("WSNFe", "INFe", "SolicitarCancelamentoDoPedido").params.size());
}

TEST(Catalogue, OtherServicesDeclareTheirOperationsAsPublished) {
    const OperationDecl& averba = operation("U_AverbacaoSeguroATM", "ATMWebSvrPortType", "averbaATM");
    // Every one of averbaATM's 49 parameters is typed wide text, and the list ends with
    // TipoDeViagem, so order and length are both fixed.
    EXPECT_EQ(averba.parameters.size(), 49u);
    for (const ParameterDecl& p : averba.parameters)
        EXPECT_EQ(p.type, QStringLiteral("wide text")) << p.name.toStdString();
    EXPECT_EQ(averba.parameters.back().name, QStringLiteral("TipoDeViagem"));
    EXPECT_EQ(operation("WS_MDE", "ISDM", "XmlArmazenado").result, QStringLiteral("byte"));
    for (const char* iface :
         {"SiviraFullWebServiceSoap", "SiviraFullWebServiceHttpGet", "SiviraFullWebServiceHttpPost"})
        EXPECT_TRUE(operation("WSIntegracaoRavex", iface, "GravarLog").isProcedure()) << iface;
    for (const auto& [u, i] : {std::pair{"WS_CEP", "ISDMCep"}, std::pair{"WS_MDE", "ISDM"}}) {
        EXPECT_TRUE(operation(u, i, "AS_Execute").isProcedure());
        const OperationDecl& apply = operation(u, i, "AS_ApplyUpdates");
        ASSERT_EQ(apply.parameters.size(), 5u);
        // The last two of AS_ApplyUpdates' five parameters differ in mode: index 3 is InOut and
        // index 4 is Out.
        EXPECT_EQ(apply.parameters[3].mode, ParameterDecl::Mode::InOut);
        EXPECT_EQ(apply.parameters[4].mode, ParameterDecl::Mode::Out);
    }
    // Each binding declares its own types. The fourth parameter of the same operation is integer
    // on the SOAP binding but text on HttpGet.
    EXPECT_EQ(operation("WSIntegracaoRavex", "SiviraFullWebServiceSoap", "sgrCancelaProgramacao").parameters[3].type,
              QStringLiteral("integer"));
    EXPECT_EQ(operation("WSIntegracaoRavex", "SiviraFullWebServiceHttpGet", "sgrCancelaProgramacao").parameters[3].type,
              QStringLiteral("text"));
    // The result types of one operation also differ between bindings. The suffix 2 names a second
    // class where two share a base name.
    EXPECT_EQ(operation("WSIntegracaoRavex", "SiviraFullWebServiceSoap", "RetornarAnomalias").result,
              QStringLiteral("ArrayOfAnomalia2"));
    EXPECT_EQ(operation("WSIntegracaoRavex", "SiviraFullWebServiceHttpPost", "RetornarAnomalias").result,
              QStringLiteral("ArrayOfAnomalia"));
}

TEST(Catalogue, SuffixedClassesKeepTheirXmlNamesAndNamespaces) {
    // The same data-contract type declared by three units, each with its own class.
    for (const char* u : {"WSCargas", "WSNFe", "WSCTe"}) {
        // Each unit declares its own Certificado2 class. The suffix is dropped from the XML name,
        // while the namespace and the three properties stay.
        const soap::RemotableClass* c = unit(u).findClass(QStringLiteral("Certificado2"));
        ASSERT_NE(c, nullptr) << u;
        EXPECT_EQ(c->xmlName(), QStringLiteral("Certificado"));
        EXPECT_EQ(c->ns(), contract("Dominio.ObjetosDeValor.Embarcador.Pessoas"));
        EXPECT_EQ(c->properties().size(), 3u);
    }
    const BuiltUnit& cargas = unit("WSCargas");
    const soap::RemotableClass* pedido5 = cargas.findClass(QStringLiteral("Pedido5"));
    ASSERT_NE(pedido5, nullptr);
    EXPECT_EQ(pedido5->xmlName(), QStringLiteral("Pedido"));
    EXPECT_EQ(pedido5->ns(), contract("Dominio.ObjetosDeValor.WebService.Rest.Unilever"));
    // The unsuffixed class Pedido derives from Pedido5, so the element class reuses the suffixed
    // type's properties.
    EXPECT_EQ(cargas.findClass(QStringLiteral("Pedido"))->parent(), pedido5)
        << "the element class derives from its type";
    for (const char* u : {"WSCargas", "WSCTe"}) {
        const BuiltUnit& b = unit(u);
        ASSERT_NE(b.findInfo(QStringLiteral("UnidadeMedida2")), nullptr) << u;
        // UnidadeMedida2 is an enumeration. UnidadeMedida3 is the class carrying the XML name
        // UnidadeMedida, and the unsuffixed class derives from it.
        EXPECT_EQ(b.findInfo(QStringLiteral("UnidadeMedida2"))->kind, soap::TypeInfo::Kind::Enumeration);
        EXPECT_EQ(b.findClass(QStringLiteral("UnidadeMedida3"))->xmlName(), QStringLiteral("UnidadeMedida"));
        // Two classes in the WSCargas unit share one XML name, Protocolos3 and Protocolos4, and
        // must differ by namespace, as the check after this one asserts.
        EXPECT_EQ(b.findClass(QStringLiteral("UnidadeMedida"))->parent(),
                  b.findClass(QStringLiteral("UnidadeMedida3")));
    }
    // Within one unit, two classes with one XML name differ by namespace.
    EXPECT_NE(cargas.findClass(QStringLiteral("Protocolos3"))->ns(),
              cargas.findClass(QStringLiteral("Protocolos4"))->ns());
}

TEST(Catalogue, ASuffixedArrayBringsThePlainArrayOfTheNamespaceItLeaves) {
    // ArrayOfX2, 3 ... in a unit mean the unit also holds the plain ArrayOfX:
    // the one namespace the suffixed arrays leave, among those of the item
    // types the unit names.
    struct Case {
        const char* unit;
        const char* array;
        const char* path;
        const char* itemClass;
    };
    // Each row gives the plain array, the contract path it must live under, and the suffixed class
    // it must hold as items.
    const Case cases[] = {
        {"WSCargas", "ArrayOfBlocoCarregamento", "Dominio.ObjetosDeValor.Embarcador.Carga.MontagemCarga",
         "BlocoCarregamento3"},
        {"WSCargas", "ArrayOfCTe", "Dominio.ObjetosDeValor.Embarcador.CTe", "CTe3"},
        {"WSCargas", "ArrayOfMotorista", "Dominio.ObjetosDeValor.WebService.Rest", "Motorista4"},
        {"WSCargas", "ArrayOfNotaFiscal", "Dominio.ObjetosDeValor.WebService.Carga", "NotaFiscal4"},
        {"WSCargas", "ArrayOfObservacao", "Dominio.ObjetosDeValor.Embarcador.CTe", "Observacao3"},
        {"WSCargas", "ArrayOfPedido", "Dominio.ObjetosDeValor.WebService.Carga", "Pedido7"},
        {"WSCargas", "ArrayOfProduto", "Dominio.ObjetosDeValor.Embarcador.Pedido", "Produto3"},
        {"WSCargas", "ArrayOfVeiculo", "Dominio.ObjetosDeValor.WebService.Rest", "Veiculo3"},
        {"WSCTe", "ArrayOfMotorista", "Dominio.ObjetosDeValor.Embarcador.Carga", "Motorista4"},
        {"WSCTe", "ArrayOfObservacao", "Dominio.ObjetosDeValor.Embarcador.CTe", "Observacao3"},
        {"WSNFe", "ArrayOfNotaFiscal", "Dominio.ObjetosDeValor.Embarcador.NFe", "NotaFiscal4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + c.array);
        const BuiltUnit& b = unit(c.unit);
        const soap::TypeInfo* info = b.findInfo(QString::fromLatin1(c.array));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->xmlName, QLatin1String(c.array));
        EXPECT_EQ(info->ns, contract(c.path));
        ASSERT_NE(info->itemClass, nullptr);
        EXPECT_EQ(info->itemClass, b.findClass(QString::fromLatin1(c.itemClass)));
        // The item class must share the array's namespace, and itemName must be the item class's
        // XML name, not its suffixed class name.
        EXPECT_EQ(info->itemClass->ns(), info->ns) << "the item type lives in the array's namespace";
        EXPECT_EQ(info->itemName, info->itemClass->xmlName());
        // The array's type info must be registered exactly once among the unit's types. A count of
        // 0 or 2 fails.
        int registered = 0;
        for (const TypeRegistration& r : b.types) registered += r.info == info;
        EXPECT_EQ(registered, 1);
    }
}

TEST(Catalogue, ElementListsGiveThePropertiesInSequenceOrderWithTheirFlags) {
    const soap::RemotableClass* mdfe = unit("WSMDFe").findClass(QStringLiteral("MDFe2"));
    ASSERT_NE(mdfe, nullptr);
    QStringList names;
    for (const soap::PropertyInfo& p : mdfe->properties())
        names.append(QStringLiteral("%1 %2").arg(p.name).arg(p.flags));
    EXPECT_EQ(
        names.join(QStringLiteral(", ")),
        QStringLiteral("Chave 5, ChavesDeCTe 5, DataAutorizacao 1, DataEmissao 5, Numero 1, PDF 5, Protocolo 1, "
                       "ProtocoloAutorizacao 5, ProtocolosDeCTe 5, Serie 1, StatusMDFe 1, TransportadoraEmitente 5, "
                       "UFDestino 5, UFOrigem 5, XML 5, XMLAutorizacao 5"));
    const auto& p = mdfe->properties();
    // Indices follow the expected string above: 1 is ChavesDeCTe, an array of string; 2 is
    // DataAutorizacao, a date-time; 10 is StatusMDFe, an enumeration; 11 is
    // TransportadoraEmitente, an object.
    EXPECT_EQ(p[1].kind, ValueKind::Array);
    EXPECT_EQ(p[1].arrayItemName(), QStringLiteral("string"));
    EXPECT_EQ(p[2].kind, ValueKind::DateTime);
    EXPECT_EQ(p[10].kind, ValueKind::Enumeration);
    EXPECT_EQ(p[11].objectClass->ns(), contract("Dominio.ObjetosDeValor.Embarcador.Pessoas"));
    const soap::RemotableClass* portage = unit("WSCargas").findClass(QStringLiteral("BookingPortage2"));
    ASSERT_NE(portage, nullptr);
    ASSERT_EQ(portage->properties().size(), 3u);
    // Freight comes first because properties follow the sequence order, not the alphabetical order
    // of the names. All three properties have flags 4.
    EXPECT_EQ(portage->properties()[0].name, QStringLiteral("Freight")) << "not in the ordinal order of the names";
    for (const soap::PropertyInfo& e : portage->properties()) EXPECT_EQ(e.flags, 4);
    const soap::RemotableClass* envelope =
        unit("WSCargas").findClass(QStringLiteral("RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2"));
    ASSERT_NE(envelope, nullptr);
    // The fourth property of this envelope is an object class. The first property of that class is
    // an array whose items are named Protocolos.
    EXPECT_EQ(envelope->properties()[3].objectClass->className(), QStringLiteral("PaginacaoOfProtocolosVQbIXuKl2"));
    EXPECT_EQ(envelope->properties()[3].objectClass->properties()[0].arrayItemName(), QStringLiteral("Protocolos"));
}

TEST(Catalogue, FreightTableHoldsEveryTypeWithEnumerationMembersInOrder) {
    const FreightCatalogue& c = FreightCatalogue::instance();
    int complex = 0, envelopes = 0, arrays = 0, enums = 0;
    for (const FreightType& t : c.types()) {
        complex += t.key.kind == FreightKey::Kind::Complex;
        envelopes += t.key.kind == FreightKey::Kind::Envelope;
        arrays += t.key.kind == FreightKey::Kind::Array;
        enums += t.key.kind == FreightKey::Kind::Enumeration;
    }
    // Complex types and envelopes together make 295, of which 68 are envelopes, leaving 227 plain
    // complex types.
    EXPECT_EQ(complex + envelopes, 295);
    EXPECT_EQ(envelopes, 68);
    EXPECT_EQ(arrays, 109);
    EXPECT_EQ(enums, 105);
    const FreightType* embarcacao = c.resolve(QStringLiteral("TipoEmbarcacao"));
    ASSERT_NE(embarcacao, nullptr);
    // Members keep their declared order and their accented names: the member at index 50 must be
    // found by exact text among the 56.
    EXPECT_EQ(embarcacao->members.size(), 56);
    EXPECT_EQ(embarcacao->members.indexOf(QStringLiteral("LançamentoDeLinhas")), 50);
    // QStringList::value returns an empty string for an index out of range, so a short member list
    // fails the comparison instead of crashing.
    EXPECT_EQ(c.resolve(QStringLiteral("TipoContaBanco"))->members.value(2), QStringLiteral("Poupança"));
    EXPECT_EQ(c.resolve(QStringLiteral("TipoSeguro"))->members,
              (QStringList{"Remetente", "Expedidor", "Recebedor", "Destinatario", "Emitente_CTE", "Tomador_Servico"}));
    // IsSupersetOf requires only these two names; other names that appear under several paths are
    // allowed.
    EXPECT_THAT(c.namesInSeveralPaths(),
                ::testing::IsSupersetOf({QStringLiteral("Pedido"), QStringLiteral("UnidadeMedida")}));
}

} // namespace
} // namespace korva::services
