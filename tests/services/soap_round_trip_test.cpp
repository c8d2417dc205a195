// Objects of the catalogue's classes written as document/literal SOAP
// messages and read back: equal objects, and XML that independent parsers
// (xmllint, Python's ElementTree) accept with the expected namespaces.
#include "platform/exception.h"
#include "platform/soap/remotable_array.h"
#include "platform/soap/soap_message.h"
#include "platform/soap/txs_date_time.h"
#include "platform/soap/txs_decimal.h"
#include "services/catalogue/namespaces.h"
#include "services/declaration_units.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace korva::soap {
namespace {

using services::declarationUnit;
using ::testing::Contains;

// Looks up a class declared by the named unit and throws std::runtime_error carrying the class
// name when it is missing, so a misspelt name fails the test instead of dereferencing null.
const RemotableClass& classOf(const char* unit, const char* className) {
    const RemotableClass* c =
        declarationUnit(QString::fromLatin1(unit))->declarations().findClass(QString::fromLatin1(className));
    if (!c) throw std::runtime_error(className);
    return *c;
}

// Returns a new object of the declared class; callers wrap it in std::unique_ptr or hand it to
// set().
TRemotable* make(const char* unit, const char* className) { return new TRemotable(classOf(unit, className)); }

const PropertyInfo& propertyOf(const TRemotable& o, const char* name) {
    // Should indexOf give a negative value, the cast makes it a huge size_t, which at() refuses
    // with std::out_of_range.
    return o.remotableClass().properties().at(
        static_cast<std::size_t>(o.remotableClass().indexOf(QString::fromLatin1(name))));
}

RemotableArray* arrayFor(const TRemotable& o, const char* property) {
    // The array takes the property's declared type, so its items are written with the element
    // names that property expects, such as string or int in the serialization-arrays namespace.
    return new RemotableArray(*propertyOf(o, property).type);
}

EnumValue member(const TRemotable& o, const char* property, const QString& name) {
    // Turns a member name into its ordinal in the property's enumeration type. A name with no
    // ordinal (negative) throws with the name, so a misspelt member never becomes a value.
    const int ordinal = propertyOf(o, property).type->memberIndex(name);
    if (ordinal < 0) throw std::runtime_error(name.toStdString());
    return EnumValue{ordinal};
}

QDateTime at(int y, int mo, int d, int h, int mi, int s, int ms, int offsetHours) {
    // The offset is given in hours and converted to seconds. For example, -3 gives -10800, and the
    // writer renders it as "-03:00", as checked for DataAutorizacao.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::OffsetFromUTC, offsetHours * 3600);
}

QString contract(const char* path) { return services::ns::kDataContractBase + QString::fromLatin1(path); }

// Whether xmllint finds the message well-formed (written to `path` first).
::testing::AssertionResult xmllintAccepts(const QByteArray& message, const QString& path) {
    QFile file(path);
    // The same path is overwritten on each call, so the file always holds the latest message.
    if (!file.open(QIODevice::WriteOnly)) return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
    file.write(message);
    file.close();
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    // Waits at most 30 seconds, so a stuck xmllint fails the assertion instead of hanging the
    // test.
    if (!xmllint.waitForFinished(30000)) return ::testing::AssertionFailure() << "xmllint did not finish";
    // On a nonzero exit, xmllint's diagnostics on standard error become the failure message.
    if (xmllint.exitCode() != 0) return ::testing::AssertionFailure() << xmllint.readAllStandardError().toStdString();
    return ::testing::AssertionSuccess();
}

// A message whose body element is the class's, with the given children (and
// the namespace prefix "t" bound to the class's namespace).
QByteArray message(const RemotableClass& cls, const QString& children) {
    // Builds the message by hand rather than with the writer, so the reader can be given element
    // orders and repetitions that the writer never produces. %3 fills both the opening and the
    // closing tag of the body element.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<soap:Envelope xmlns:soap=\"%1\" xmlns:xsi=\"%2\"><soap:Body>"
                          "<t:%3 xmlns:t=\"%4\">%5</t:%3></soap:Body></soap:Envelope>")
        .arg(kSoapEnvelopeNs, kXsiNs, cls.xmlName(), cls.ns(), children)
        .toUtf8();
}

// Writes the message, checks it with xmllint and lists its elements as
// Python's ElementTree sees them ("{namespace}name", " nil", "=text").
class RoundTrip : public ::testing::Test {
protected:
    // `expected` is what reads back when it differs from the object written
    // (a value the message cannot carry, such as an unset date-time).
    void roundTrip(const TRemotable& object, const TRemotable* expected = nullptr) {
        const RemotableClass& cls = object.remotableClass();
        // Written under the class's own XML name and namespace, which are also the names the
        // reader expects below.
        xml = writeSoapMessage(object, cls.xmlName(), cls.ns());
        const std::unique_ptr<TRemotable> back = readSoapMessage(xml, cls, cls.xmlName(), cls.ns());
        QString difference;
        // Compares against `expected` when given, otherwise against the object itself;
        // `difference` receives where the two first differ.
        EXPECT_TRUE(sameContent(expected ? *expected : object, *back, &difference))
            << "differs at " << difference.toStdString() << "\n"
            << xml.toStdString();
        // Written again, the object read back gives the same text.
        EXPECT_EQ(writeSoapMessage(*back, cls.xmlName(), cls.ns()), xml);

        const QString path = dir.filePath(QStringLiteral("message.xml"));
        // The file at `path` is also the one Python parses next, so both tools see the same bytes.
        ASSERT_TRUE(xmllintAccepts(xml, path));

        QProcess python;
        // ElementTree's iter() lists each element before its descendants. It prints " nil" for
        // xsi:nil="true" and "=text" only for leaf elements whose text is not None, so an empty
        // leaf appears as its bare tag.
        python.start(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral(
                 "import sys, xml.etree.ElementTree as ET\n"
                 "for e in ET.parse(sys.argv[1]).iter():\n"
                 "    nil = e.get('{http://www.w3.org/2001/XMLSchema-instance}nil') == 'true'\n"
                 "    text = '=' + e.text if e.text is not None and len(e) == 0 else ''\n"
                 "    sys.stdout.buffer.write((e.tag + (' nil' if nil else '') + text + '\\n').encode('utf-8'))\n"),
             path});
        ASSERT_TRUE(python.waitForFinished(30000));
        ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        // In the resulting list, entry 0 is the envelope, 1 the Body and 2 the object's own
        // element, which is why tests read value(2) and mid(3).
        elements = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // A fresh temporary directory per test; it is removed with its files when the fixture object
    // is destroyed.
    QTemporaryDir dir;
    QByteArray xml;
    QStringList elements;
};

TEST_F(RoundTrip, ManifestWithNestedCompanyArraysEnumerationsDateTimesAndNil) {
    std::unique_ptr<TRemotable> mdfe(make("WSMDFe", "MDFe2"));
    mdfe->set(QStringLiteral("Chave"), QStringLiteral("35261212345678000190580010000001231000001239"));
    auto* chaves = arrayFor(*mdfe, "ChavesDeCTe");
    chaves->append(QStringLiteral("3526-A"));
    chaves->append(QStringLiteral("3526-B"));
    // The array of keys is assigned like any other property value; the arrays and nested objects
    // below are built the same way.
    mdfe->set(QStringLiteral("ChavesDeCTe"), chaves);
    mdfe->set(QStringLiteral("DataAutorizacao"), new TXSDateTime(at(2026, 12, 16, 14, 5, 7, 250, -3)));
    mdfe->set(QStringLiteral("Numero"), std::int64_t{123});
    // An empty string counts as assigned, unlike an unset property, so it is written as an empty
    // element that lists as the bare tag checked below.
    mdfe->set(QStringLiteral("PDF"), QString()); // assigned empty: written as an empty element
    auto* protocolos = arrayFor(*mdfe, "ProtocolosDeCTe");
    protocolos->append(std::int64_t{10});
    protocolos->append(std::int64_t{-20});
    mdfe->set(QStringLiteral("ProtocolosDeCTe"), protocolos);
    mdfe->set(QStringLiteral("StatusMDFe"), member(*mdfe, "StatusMDFe", QStringLiteral("Encerrado")));
    // Markup characters in the text must be escaped when written and restored when read, so they
    // appear literally in ElementTree's text.
    mdfe->set(QStringLiteral("XML"), QStringLiteral("<MDFe versao=\"3.00\">&</MDFe>"));

    auto* empresa = new TRemotable(*propertyOf(*mdfe, "TransportadoraEmitente").objectClass);
    empresa->set(QStringLiteral("Atividade"), std::int64_t{3});
    empresa->set(QStringLiteral("Ativo"), true);
    empresa->set(QStringLiteral("RazaoSocial"), QStringLiteral("Frigorífico São João & Cia <Ltda>"));
    // A null object on a nillable property is written as an element with xsi:nil="true" rather
    // than left out.
    empresa->set(QStringLiteral("Endereco"), static_cast<TRemotable*>(nullptr)); // nillable: sent as nil
    empresa->set(QStringLiteral("RegimeTributario"), member(*empresa, "RegimeTributario", QStringLiteral("LucroReal")));
    auto* certificado = new TRemotable(*propertyOf(*empresa, "Certificado").objectClass);
    certificado->set(QStringLiteral("CertificadoAtivo"), false);
    certificado->set(QStringLiteral("DataFim"), new TXSDateTime(at(2027, 1, 31, 23, 59, 59, 0, 0)));
    empresa->set(QStringLiteral("Certificado"), certificado);
    mdfe->set(QStringLiteral("TransportadoraEmitente"), empresa);

    roundTrip(*mdfe);
    const QString mdfeNs = contract("Dominio.ObjetosDeValor.WebService.MDFe");
    const QString pessoas = contract("Dominio.ObjetosDeValor.Embarcador.Pessoas");
    const QString arrays = services::ns::kSerializationArrays;
    // The class MDFe2 is written under its XML name, MDFe, as the third element of the list.
    EXPECT_EQ(elements.value(2), "{" + mdfeNs + "}MDFe");
    EXPECT_THAT(elements, Contains("{" + mdfeNs + "}PDF"));
    EXPECT_THAT(elements, Contains("{" + arrays + "}string=3526-B"));
    EXPECT_THAT(elements, Contains("{" + arrays + "}int=-20"));
    // The 250 milliseconds are kept as ".250", and the -3 hour offset as "-03:00".
    EXPECT_THAT(elements, Contains("{" + mdfeNs + "}DataAutorizacao=2026-12-16T14:05:07.250-03:00"));
    EXPECT_THAT(elements, Contains("{" + mdfeNs + "}StatusMDFe=Encerrado"));
    EXPECT_THAT(elements, Contains("{" + mdfeNs + "}XML=<MDFe versao=\"3.00\">&</MDFe>"));
    EXPECT_THAT(elements, Contains("{" + pessoas + "}RazaoSocial=Frigorífico São João & Cia <Ltda>"));
    EXPECT_THAT(elements, Contains("{" + pessoas + "}Endereco nil"));
    EXPECT_THAT(elements, Contains("{" + pessoas + "}CertificadoAtivo=false"));
    // A zero offset is written as "Z", and zero milliseconds are left out, unlike the ".250"
    // above.
    EXPECT_THAT(elements, Contains("{" + pessoas + "}DataFim=2027-01-31T23:59:59Z"));
    EXPECT_THAT(elements, Contains("{" + pessoas + "}RegimeTributario=LucroReal"));
    // UFDestino and Protocolo are never assigned; the message strings state that such optional
    // elements do not appear at all.
    for (const QString& e : elements) {
        EXPECT_FALSE(e.contains(QLatin1String("UFDestino"))) << "an unassigned optional element is left out";
        EXPECT_FALSE(e.contains(QLatin1String("Protocolo="))) << "an unassigned optional integer is left out";
    }
}

TEST_F(RoundTrip, FreightValueKeepsDecimalsExactlyAndEmptyArraySlots) {
    std::unique_ptr<TRemotable> frete(make("WSCargas", "FreteValor2"));
    // "-0012.340" is written as "-12.34": leading zeros and the trailing zero are dropped, yet the
    // round trip still compares equal.
    frete->set(QStringLiteral("FreteFilialEmissora"), new TXSDecimal(QStringLiteral("-0012.340")));
    // Thirty significant digits, more than a double holds; the written text keeps every one of
    // them.
    frete->set(QStringLiteral("ValorTotalAReceber"), new TXSDecimal(QStringLiteral("98765432109876543210.0123456789")));
    frete->set(QStringLiteral("ICMS"), static_cast<TRemotable*>(nullptr));
    auto* componentes = arrayFor(*frete, "ComponentesAdicionais");
    const RemotableClass& componente = *componentes->type().itemClass;
    componentes->append(new TRemotable(componente));
    // A null slot between two items stays in place: three ComponenteAdicional elements are
    // written, one of them nil.
    componentes->append(static_cast<TRemotable*>(nullptr));
    componentes->append(new TRemotable(componente));
    frete->set(QStringLiteral("ComponentesAdicionais"), componentes);

    roundTrip(*frete);
    const QString freteNs = contract("Dominio.ObjetosDeValor.Embarcador.Frete");
    EXPECT_THAT(elements, Contains("{" + freteNs + "}FreteFilialEmissora=-12.34"));
    EXPECT_THAT(elements, Contains("{" + freteNs + "}ValorTotalAReceber=98765432109876543210.0123456789"));
    EXPECT_THAT(elements, Contains("{" + freteNs + "}ICMS nil"));
    EXPECT_EQ(elements.filter(QStringLiteral("}ComponenteAdicional")).size(), 3);
    EXPECT_EQ(elements.filter(QStringLiteral("}ComponenteAdicional nil")).size(), 1);
}

TEST_F(RoundTrip, PaymentCardRequestRepeatsItsUnqualifiedFields) {
    std::unique_ptr<TRemotable> request(make("WS_PamCard", "requestTO"));
    request->set(QStringLiteral("context"), QStringLiteral("FindCard"));
    auto* fields = arrayFor(*request, "fields");
    // Two key/value items, each becoming its own fields element in the message.
    for (const auto& [k, v] : {std::pair{"viagem.cartao.numero", "6000123"}, std::pair{"viagem.documento", "42"}}) {
        auto* field = new TRemotable(*fields->type().itemClass);
        field->set(QStringLiteral("key"), QString::fromLatin1(k));
        field->set(QStringLiteral("value"), QString::fromLatin1(v));
        fields->append(field);
    }
    request->set(QStringLiteral("fields"), fields);

    roundTrip(*request);
    // mid(3) skips the envelope, Body and request elements. The bare names show that the elements
    // are unqualified, and each item is a separate fields element with no enclosing wrapper.
    EXPECT_EQ(elements.mid(3), (QStringList{"context=FindCard", "fields", "key=viagem.cartao.numero", "value=6000123",
                                            "fields", "key=viagem.documento", "value=42"}))
        << "unqualified elements carry no namespace; an unbounded element repeats without a wrapper";
}

TEST_F(RoundTrip, TrackedTripWithNestedArraysRequiredValuesAndNillableNumbers) {
    std::unique_ptr<TRemotable> viagem(make("WSIntegracaoRavex", "Viagem"));
    viagem->set(QStringLiteral("Identificador"), QStringLiteral("V-1"));
    viagem->set(QStringLiteral("EstimativaInicio"), new TXSDateTime(at(2026, 12, 17, 6, 0, 0, 0, -3)));
    viagem->set(QStringLiteral("IdCliente"), std::int64_t{5});
    viagem->set(QStringLiteral("PossuiOrdemEspecial"), true);
    // Three levels of nested arrays (deliveries, invoices, items) are built inside out and
    // assigned to their owners before the outer append.
    auto* entregas = arrayFor(*viagem, "Entregas");
    auto* entrega = new TRemotable(*entregas->type().itemClass);
    entrega->set(QStringLiteral("Sequencia"), std::int64_t{2});
    entrega->set(QStringLiteral("Codigo"), QStringLiteral("C1"));
    auto* notas = arrayFor(*entrega, "NotasFiscais");
    auto* nota = new TRemotable(*notas->type().itemClass);
    nota->set(QStringLiteral("Numero"), QStringLiteral("123"));
    auto* itens = arrayFor(*nota, "Itens");
    auto* item = new TRemotable(*itens->type().itemClass);
    item->set(QStringLiteral("Sequencia"), std::int64_t{1});
    item->set(QStringLiteral("Quantidade"), new TXSDecimal(QStringLiteral("2.5")));
    itens->append(item);
    nota->set(QStringLiteral("Itens"), itens);
    notas->append(nota);
    entrega->set(QStringLiteral("NotasFiscais"), notas);
    entregas->append(entrega);
    viagem->set(QStringLiteral("Entregas"), entregas);

    roundTrip(*viagem);
    const QString t = QLatin1Char('{') + services::ns::kTracking + QLatin1Char('}');
    // ViagemPrioritaria is never set, yet it is written as 0.
    EXPECT_THAT(elements, Contains(t + "ViagemPrioritaria=0")) << "required numbers are always written";
    // Peso is never set, and it is written as nil.
    EXPECT_THAT(elements, Contains(t + "Peso nil")) << "an unassigned nillable decimal is sent as nil";
    EXPECT_THAT(elements, Contains(t + "InicioCarregamento nil"));
    EXPECT_THAT(elements, Contains(t + "Quantidade=2.5"));
    // The array item is written as its own Item element, whose children carry the item's values.
    EXPECT_THAT(elements, Contains(t + "Item"));
    for (const QString& e : elements)
        EXPECT_FALSE(e.startsWith(t + "EstimativaFim")) << "unassigned, neither optional nor nillable";
}

TEST_F(RoundTrip, RepeatedElementKeepsEveryItemInOrderWhereverOtherElementsComeBetween) {
    const RemotableClass& cls = classOf("WS_PamCard", "requestTO");
    // The three field items used in every ordering below; the third carries a nil value.
    const QString a = QStringLiteral("<fields><key>a</key><value>1</value></fields>");
    const QString b = QStringLiteral("<fields><key>b</key><value>2</value></fields>");
    const QString c = QStringLiteral("<fields><key>c</key><value xsi:nil=\"true\"/></fields>");
    const QString context = QStringLiteral("<context>FindCard</context>");
    // The single context element is placed before, between and after the repeated fields items, in
    // four different orders.
    for (const QString& children :
         {a + context + b + c, context + a + b + c, a + b + context + c, a + b + c + context}) {
        SCOPED_TRACE(children.toStdString());
        const QByteArray in = message(cls, children);
        // The hand-built input passes xmllint, so a failure in the reader cannot come from
        // malformed input.
        ASSERT_TRUE(xmllintAccepts(in, dir.filePath(QStringLiteral("in.xml"))));
        const std::unique_ptr<TRemotable> request = readSoapMessage(in, cls, cls.xmlName(), cls.ns());
        EXPECT_EQ(request->text(QStringLiteral("context")), QStringLiteral("FindCard"));
        const RemotableArray* fields = request->array(QStringLiteral("fields"));
        ASSERT_NE(fields, nullptr);
        QStringList keys;
        for (std::size_t i = 0; i < fields->size(); ++i) keys.append(fields->objectAt(i)->text(QStringLiteral("key")));
        // The items must read back in their document order, whatever stands between them.
        EXPECT_EQ(keys, (QStringList{"a", "b", "c"}));

        roundTrip(*request);
        // The writer always puts context first. The third item's nil value comes back as a bare
        // value element with neither nil nor text.
        EXPECT_EQ(elements.mid(3), (QStringList{"context=FindCard", "fields", "key=a", "value=1", "fields", "key=b",
                                                "value=2", "fields", "key=c", "value"}))
            << "written back in sequence order, the items still in theirs";
    }
}

TEST_F(RoundTrip, TextKeepsItsCarriageReturnsAndLineFeeds) {
    // XML turns a raw carriage return into a line feed when read, so it
    // travels as a character reference.
    std::unique_ptr<TRemotable> field(make("WS_PamCard", "fieldTO"));
    // Three carriage returns in the key and one in the value make four, each expected as the
    // character reference &#13; in the written text.
    field->set(QStringLiteral("key"), QStringLiteral("linha 1\r\nlinha 2\rlinha 3\n\r"));
    field->set(QStringLiteral("value"), QStringLiteral("\r"));
    roundTrip(*field);
    EXPECT_EQ(xml.count("&#13;"), 4);
}

TEST_F(RoundTrip, IntegrationKindTravelsAsTheIntegerTheServiceSends) {
    for (const std::int64_t kind : {std::int64_t{0}, std::int64_t{42}, std::int64_t{116}, std::int64_t{250}}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<TRemotable> vale(make("WSCargas", "ValePedagio2"));
        // The property is declared as a plain integer, so any number, including 250, is written as
        // its digits.
        EXPECT_EQ(propertyOf(*vale, "TipoIntegradora").kind, ValueKind::Integer);
        vale->set(QStringLiteral("TipoIntegradora"), kind);
        vale->set(QStringLiteral("NumeroValePedagio"), QStringLiteral("VP-77"));
        vale->set(QStringLiteral("ValorTotalValePedagio"), new TXSDecimal(QStringLiteral("35.90")));
        roundTrip(*vale);
        const QString carga = contract("Dominio.ObjetosDeValor.WebService.Carga");
        EXPECT_THAT(elements, Contains("{" + carga + "}TipoIntegradora=" + QString::number(kind)));
    }
    const RemotableClass& cls = classOf("WSCargas", "ValePedagio2");
    // A member name in place of the number is well-formed XML, yet the reader refuses it, as the
    // throw below shows.
    const QByteArray byName = message(cls, QStringLiteral("<t:TipoIntegradora>Nenhum</t:TipoIntegradora>"));
    ASSERT_TRUE(xmllintAccepts(byName, dir.filePath(QStringLiteral("in.xml"))));
    EXPECT_THROW(readSoapMessage(byName, cls, cls.xmlName(), cls.ns()), Exception);
}

TEST_F(RoundTrip, AnUnsetDateTimeIsLeftOutOrSentAsNilAndASetOneAsItsText) {
    // An unset date-time (a wrapper holding no value) is written as the
    // element's flags allow an absent value to be; it reads back unassigned.
    struct Case {
        const char* unit;
        const char* cls;
        const char* property;
        QDateTime value; // invalid: unset
        QString written; // the element as ElementTree lists it; empty: left out
    };
    const QString t = QLatin1Char('{') + services::ns::kTracking + QLatin1Char('}');
    const QString m = QLatin1Char('{') + contract("Dominio.ObjetosDeValor.WebService.MDFe") + QLatin1Char('}');
    const Case cases[] = {
        {"WSIntegracaoRavex", "Viagem", "InicioCarregamento", {}, t + "InicioCarregamento nil"}, // nillable
        {"WSIntegracaoRavex", "Viagem", "EstimativaFim", {}, {}},                                // required
        {"WSMDFe", "MDFe2", "DataAutorizacao", {}, {}},                                          // optional
        {"WSIntegracaoRavex", "Viagem", "InicioCarregamento", at(2026, 12, 17, 6, 0, 0, 0, -3),
         t + "InicioCarregamento=2026-12-17T06:00:00-03:00"},
        {"WSMDFe", "MDFe2", "DataAutorizacao", at(2026, 12, 16, 14, 5, 7, 250, 0),
         m + "DataAutorizacao=2026-12-16T14:05:07.250Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + "." + c.property + " " + c.value.toString(Qt::ISODate).toStdString());
        std::unique_ptr<TRemotable> object(make(c.unit, c.cls));
        // An invalid QDateTime selects a TXSDateTime constructed with no value, which is the unset
        // case.
        object->set(QString::fromLatin1(c.property), c.value.isValid() ? new TXSDateTime(c.value) : new TXSDateTime());
        // A fresh object with nothing assigned stands for what an unset date-time reads back as.
        const std::unique_ptr<TRemotable> unassigned(make(c.unit, c.cls));
        roundTrip(*object, c.value.isValid() ? nullptr : unassigned.get());
        // Only elements whose tag ends in the property's name are kept. An empty `written` expects
        // none, meaning the element was left out.
        const QStringList named = elements.filter(QStringLiteral("}%1").arg(QLatin1String(c.property)));
        EXPECT_EQ(named, c.written.isEmpty() ? QStringList() : QStringList{c.written});
    }
}

TEST(SoapReader, ASingleElementGivenTwiceIsRefusedNamingIt) {
    // Whatever the element holds, a second value is an error, never a
    // silent replacement (the refused message leaves nothing behind).
    struct Case {
        const char* unit;
        const char* cls;
        const char* element;
        const char* once;
    };
    const Case cases[] = {
        {"WS_PamCard", "requestTO", "context", "<context>A</context>"},
        {"WSMDFe", "MDFe2", "TransportadoraEmitente", "<t:TransportadoraEmitente/>"},
        {"WSMDFe", "MDFe2", "ChavesDeCTe", "<t:ChavesDeCTe/>"},
        {"WSMDFe", "MDFe2", "DataAutorizacao", "<t:DataAutorizacao>2026-12-16T14:05:07Z</t:DataAutorizacao>"},
        {"WSMDFe", "MDFe2", "Chave", "<t:Chave xsi:nil=\"true\"/>"},
        {"WSCargas", "FreteValor2", "FreteFilialEmissora", "<t:FreteFilialEmissora>1.5</t:FreteFilialEmissora>"},
        {"WSCargas", "ValePedagio2", "TipoIntegradora", "<t:TipoIntegradora>7</t:TipoIntegradora>"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        // Cases mix an unqualified simple element, nested objects, arrays, date-times, nil values,
        // decimals and integers.
        SCOPED_TRACE(c.element);
        const RemotableClass& cls = classOf(c.unit, c.cls);
        const QString once = QString::fromLatin1(c.once);
        // A single occurrence reads without error, so the failure below can come only from the
        // repetition.
        EXPECT_NO_THROW(readSoapMessage(message(cls, once), cls, cls.xmlName(), cls.ns()));
        const QByteArray twice = message(cls, once + once);
        // The doubled message is still well-formed XML, so the refusal comes from the reader's own
        // check.
        ASSERT_TRUE(xmllintAccepts(twice, dir.filePath(QStringLiteral("twice.xml"))));
        try {
            readSoapMessage(twice, cls, cls.xmlName(), cls.ns());
            // Reached only if the reader returned instead of throwing.
            ADD_FAILURE() << "accepted twice";
        } catch (const Exception& e) {
            // The message must name the repeated element, using the plain name without any prefix.
            EXPECT_THAT(e.message().toStdString(),
                        ::testing::HasSubstr("element " + std::string(c.element) + " appears more than once"));
        }
    }
}

TEST(SoapReader, RefusesMalformedXmlAndElementsOutsideTheirNamespace) {
    const RemotableClass& cls = classOf("WS_PamCard", "fieldTO");
    std::unique_ptr<TRemotable> field(new TRemotable(cls));
    field->set(QStringLiteral("key"), QStringLiteral("k"));
    QByteArray xml = writeSoapMessage(*field, cls.xmlName(), cls.ns());
    // The writer's own output reads back; each altered copy below differs from it in one way only.
    EXPECT_NO_THROW(readSoapMessage(xml, cls, cls.xmlName(), cls.ns()));
    QByteArray qualified = xml;
    // Puts the unqualified key element under the prefix n1, which the reader refuses.
    qualified.replace("<key>", "<n1:key>").replace("</key>", "</n1:key>");
    EXPECT_THROW(readSoapMessage(qualified, cls, cls.xmlName(), cls.ns()), Exception);
    // Dropping the last ten bytes cuts off the closing tags, leaving truncated XML.
    EXPECT_THROW(readSoapMessage(xml.left(xml.size() - 10), cls, cls.xmlName(), cls.ns()), Exception);
    QByteArray unknown = xml;
    // An element name the class does not declare is refused rather than skipped.
    unknown.replace("<key>", "<chave>").replace("</key>", "</chave>");
    EXPECT_THROW(readSoapMessage(unknown, cls, cls.xmlName(), cls.ns()), Exception);
}

} // namespace
} // namespace korva::soap
