/*
 * Parses a SOAP envelope with QXmlStreamReader into a new object of a given class, guided by the
 * class's property descriptions. Reader::message expects Envelope, Body and the named element, in
 * that order, and then calls children to fill the object. children either appends to a repeated
 * array or reads one value through propertyValue, which passes on to arrayValue or itemValue;
 * these call children again for nested objects. Each value read is held by a PendingValue or a
 * unique_ptr until its owner takes it.
 */
#include "soap_message.h"

#include "remotable_array.h"
#include "txs_date_time.h"
#include "txs_decimal.h"

#include "platform/exception.h"

#include <QXmlStreamReader>

#include <utility>
#include <vector>

namespace korva::soap {

namespace {

// A value read from the message and not yet handed to the object or array
// that keeps it: freed with what it holds when that hand-over throws.
class PendingValue {
public:
    explicit PendingValue(Value value) : value_(std::move(value)) {}
    // freeValue gets whatever the value still holds; after handedOver, that is an empty Value.
    ~PendingValue() { freeValue(value_); }
    PendingValue(const PendingValue&) = delete;
    PendingValue& operator=(const PendingValue&) = delete;

    const Value& get() const { return value_; }
    // Called once the new owner holds the value.
    void handedOver() { value_ = Value{}; }

private:
    Value value_;
};

class Reader {
public:
    explicit Reader(const QByteArray& xml) : r_(xml) {}

    std::unique_ptr<TRemotable> message(const RemotableClass& cls, const QString& name, const QString& ns) {
        expectStart(kSoapEnvelopeNs, QStringLiteral("Envelope"));
        expectStart(kSoapEnvelopeNs, QStringLiteral("Body"));
        expectStart(ns, name);
        auto object = std::make_unique<TRemotable>(cls);
        children(*object);
        // The rest of the message must be the envelope's closing, complete and well-formed.
        while (!r_.atEnd()) {
            r_.readNext();
            if (r_.isStartElement())
                fail(QStringLiteral("unexpected element %1 after the body's element").arg(r_.name().toString()));
        }
        // hasError also covers a document that stops before the envelope is closed.
        if (r_.hasError()) fail(r_.errorString());
        return object;
    }

private:
    [[noreturn]] void fail(const QString& what) const {
        throw Exception(QStringLiteral("SOAP message, line %1: %2").arg(r_.lineNumber()).arg(what));
    }

    // Skips text, comments and end tags up to the next start tag. An XML error takes precedence
    // over the early-end message.
    void nextStart() {
        while (!r_.atEnd()) {
            r_.readNext();
            if (r_.isStartElement()) return;
        }
        if (r_.hasError()) fail(r_.errorString());
        fail(QStringLiteral("the message ends early"));
    }

    void expectStart(const QString& ns, const QString& name) {
        nextStart();
        if (r_.namespaceUri() != ns || r_.name() != name)
            fail(QStringLiteral("expected {%1}%2, found {%3}%4")
                     .arg(ns, name, r_.namespaceUri().toString(), r_.name().toString()));
    }

    // Only the literal true in the XMLSchema-instance namespace marks nil, so xsi:nil="1" is read
    // as not nil.
    bool isNil() const { return r_.attributes().value(kXsiNs, QStringLiteral("nil")) == QLatin1String("true"); }

    // Reads the child elements of the current element into the object, up to
    // its end. The items of a repeated element are appended in order wherever
    // they stand; any other element may come once.
    void children(TRemotable& object) {
        const RemotableClass& cls = object.remotableClass();
        const auto& props = cls.properties();
        // One flag per property index. For a repeated array it tells whether the array exists yet;
        // for any other element, whether it has already been read.
        std::vector<bool> seen(props.size(), false);
        // readNextStartElement returns false at the current element's end tag and also on an XML
        // error, which is checked after the loop.
        while (r_.readNextStartElement()) {
            const int index = cls.indexOf(r_.name().toString());
            if (index < 0) fail(QStringLiteral("%1 has no element %2").arg(cls.className(), r_.name().toString()));
            const PropertyInfo& p = props[static_cast<std::size_t>(index)];
            // An element is expected in the namespace of the class being read, or in no namespace
            // when its property is flagged unqualified.
            const QString expectedNs = p.isUnqualified() ? QString() : cls.ns();
            if (r_.namespaceUri() != expectedNs)
                fail(QStringLiteral("element %1 in namespace '%2', expected '%3'")
                         .arg(p.name, r_.namespaceUri().toString(), expectedNs));
            const auto slot = static_cast<std::size_t>(index);
            // Example: for elements Pedido, Numero, Pedido, the first Pedido creates the array,
            // Numero is read as a single value, and the second Pedido is appended to the same
            // array.
            if (p.kind == ValueKind::Array && p.isUnbounded()) {
                if (!seen[slot]) { // the first occurrence starts the array
                    PendingValue array(new RemotableArray(*p.type));
                    object.setValue(index, array.get());
                    array.handedOver();
                }
                PendingValue item(itemValue(p.type->itemKind, p.type->itemClass, p.type->itemEnum));
                // The array is fetched again from the object, where its first occurrence stored
                // it. If append throws on an item of the wrong kind or class, item frees it.
                std::get<RemotableArray*>(object.value(index))->append(item.get());
                item.handedOver();
            } else {
                // A second occurrence of a single element is an error rather than a replacement of
                // the first value.
                if (seen[slot])
                    fail(QStringLiteral("%1: element %2 appears more than once").arg(cls.className(), p.name));
                PendingValue value(propertyValue(p));
                object.setValue(index, value.get());
                value.handedOver();
            }
            seen[slot] = true;
        }
        if (r_.hasError()) fail(r_.errorString());
    }

    Value propertyValue(const PropertyInfo& p) {
        if (isNil()) {
            r_.skipCurrentElement();
            return TRemotable::defaultValue(p);
        }
        if (p.kind == ValueKind::Array) return arrayValue(*p.type);
        return itemValue(p.kind, p.objectClass, p.type);
    }

    Value arrayValue(const TypeInfo& type) {
        auto array = std::make_unique<RemotableArray>(type);
        if (type.itemKind == ValueKind::Byte) {
            // A byte array is a single element of base64 text rather than a sequence of item
            // elements.
            const QByteArray bytes = QByteArray::fromBase64(r_.readElementText().toLatin1());
            // Casting through unsigned char keeps each byte in the range 0 to 255; a plain char
            // would turn 0xFF into -1.
            for (char c : bytes) array->append(std::int64_t{static_cast<unsigned char>(c)});
            return array.release();
        }
        while (r_.readNextStartElement()) {
            if (r_.name() != type.itemName || r_.namespaceUri() != type.ns)
                fail(QStringLiteral("array %1 expects items {%2}%3, found {%4}%5")
                         .arg(type.typeName, type.ns, type.itemName, r_.namespaceUri().toString(),
                              r_.name().toString()));
            PendingValue item(itemValue(type.itemKind, type.itemClass, type.itemEnum));
            array->append(item.get());
            item.handedOver();
        }
        // The array leaves the unique_ptr only on success; a throw above frees it together with
        // its items.
        return array.release();
    }

    // The value of the current element (an item or a scalar), up to its end.
    Value itemValue(ValueKind kind, const RemotableClass* cls, const TypeInfo* enumType) {
        if (isNil()) {
            r_.skipCurrentElement();
            PropertyInfo probe;
            probe.kind = kind;
            return TRemotable::defaultValue(probe);
        }
        if (kind == ValueKind::Object) {
            // An object needs a class to instantiate; children then reads the object up to its end
            // tag.
            if (!cls) fail(QStringLiteral("no class for element %1").arg(r_.name().toString()));
            auto object = std::make_unique<TRemotable>(*cls);
            children(*object);
            return object.release();
        }
        // readElementText reads up to the end tag; a child element inside the text raises an XML
        // error, which the next check reports.
        const QString text = r_.readElementText();
        if (r_.hasError()) fail(r_.errorString());
        bool ok = true;
        switch (kind) {
        case ValueKind::Text:
        case ValueKind::WideText: return text;
        case ValueKind::Integer:
        case ValueKind::Int64:
        case ValueKind::SmallInt:
        case ValueKind::Byte: {
            // Parsed in base 10 into 64 bits, whatever the declared integer kind.
            const qint64 v = text.toLongLong(&ok);
            if (!ok) fail(QStringLiteral("'%1' is not an integer").arg(text));
            return std::int64_t{v};
        }
        case ValueKind::Double: {
            const double v = text.toDouble(&ok);
            if (!ok) fail(QStringLiteral("'%1' is not a number").arg(text));
            return v;
        }
        case ValueKind::Boolean:
            // These are the XML Schema lexical forms of a Boolean. fail does not return, so
            // control never falls into the Decimal case.
            if (text == QLatin1String("true") || text == QLatin1String("1")) return true;
            if (text == QLatin1String("false") || text == QLatin1String("0")) return false;
            fail(QStringLiteral("'%1' is not a Boolean").arg(text));
        case ValueKind::Decimal:
            if (!TXSDecimal::isValid(text)) fail(QStringLiteral("'%1' is not a decimal").arg(text));
            return new TXSDecimal(text);
        case ValueKind::DateTime: {
            const QDateTime v = QDateTime::fromString(text, Qt::ISODateWithMs);
            if (!v.isValid()) fail(QStringLiteral("'%1' is not a date and time").arg(text));
            return new TXSDateTime(v);
        }
        case ValueKind::Enumeration: {
            // Enumerations travel by member name, which is turned into its ordinal; a missing
            // enumeration type counts as no match.
            const int ordinal = enumType ? enumType->memberIndex(text) : -1;
            if (ordinal < 0)
                fail(QStringLiteral("'%1' is no member of %2").arg(text, enumType ? enumType->typeName : QString()));
            return EnumValue{ordinal};
        }
        case ValueKind::XmlDocument: return std::make_shared<XmlDocument>(XmlDocument{text});
        case ValueKind::Variant: return korva::Variant::fromUString(text);
        // Object is handled above, and an Array item kind ends in fail.
        case ValueKind::Object:
        case ValueKind::Array: break;
        }
        fail(QStringLiteral("unexpected value kind"));
    }

    QXmlStreamReader r_;
};

} // namespace

std::unique_ptr<TRemotable> readSoapMessage(const QByteArray& xml, const RemotableClass& cls,
                                            const QString& elementName, const QString& elementNs) {
    return Reader(xml).message(cls, elementName, elementNs);
}

} // namespace korva::soap
