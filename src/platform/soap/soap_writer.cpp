/*
 * Serializes a remotable object as a SOAP envelope whose body holds one element, named by the
 * caller, with the object's stored properties as its children. message writes the envelope and
 * body. children walks the properties in sequence order and skips those not stored. property turns
 * unassigned values into nil or nothing and routes arrays. element recurses into nested objects or
 * writes scalar text. All output goes through one QXmlStreamWriter into the caller's byte array.
 */
#include "soap_message.h"

#include "remotable_array.h"
#include "txs_date_time.h"
#include "txs_decimal.h"

#include <QXmlStreamWriter>

namespace korva::soap {

namespace {

class Writer {
public:
    explicit Writer(QByteArray* out) : w_(out) {}

    void message(const TRemotable& object, const QString& name, const QString& ns) {
        w_.writeStartDocument();
        // Declared before the Envelope start, both prefixes are declared on the Envelope element
        // and hold for the whole message.
        w_.writeNamespace(kSoapEnvelopeNs, QStringLiteral("soap"));
        w_.writeNamespace(kXsiNs, QStringLiteral("xsi"));
        w_.writeStartElement(kSoapEnvelopeNs, QStringLiteral("Envelope"));
        w_.writeStartElement(kSoapEnvelopeNs, QStringLiteral("Body"));
        w_.writeStartElement(ns, name);
        children(object);
        w_.writeEndElement();
        w_.writeEndElement();
        w_.writeEndElement();
        w_.writeEndDocument();
    }

private:
    void children(const TRemotable& object) {
        const RemotableClass& cls = object.remotableClass();
        const auto& props = cls.properties();
        for (std::size_t i = 0; i < props.size(); ++i) {
            // An optional property that was never assigned is left out entirely, not even written
            // as nil.
            if (!object.stored(static_cast<int>(i))) continue;
            const PropertyInfo& p = props[i];
            // An unqualified property element gets no namespace; the others take the owning
            // class's namespace.
            property(p, p.isUnqualified() ? QString() : cls.ns(), object.value(static_cast<int>(i)));
        }
    }

    void nil(const QString& ns, const QString& name) {
        w_.writeStartElement(ns, name);
        w_.writeAttribute(kXsiNs, QStringLiteral("nil"), QStringLiteral("true"));
        w_.writeEndElement();
    }

    // Only null pointers, invalid date-times and empty document references count as unassigned, so
    // a zero, false or empty string is still written.
    bool isUnassigned(const Value& v) const {
        if (auto* o = std::get_if<TRemotable*>(&v)) return *o == nullptr;
        if (auto* d = std::get_if<TXSDecimal*>(&v)) return *d == nullptr;
        // A date-time wrapper holding no value has no xs:dateTime form: it
        // travels as an absent value would.
        if (auto* t = std::get_if<TXSDateTime*>(&v)) return *t == nullptr || !(*t)->AsDateTime().isValid();
        if (auto* a = std::get_if<RemotableArray*>(&v)) return *a == nullptr;
        if (auto* x = std::get_if<XmlDocumentRef>(&v)) return !*x;
        return false;
    }

    void property(const PropertyInfo& p, const QString& ns, const Value& v) {
        // A non-nillable unassigned property is omitted; a nillable one becomes an empty element
        // with xsi:nil="true".
        if (isUnassigned(v)) {
            if (p.isNillable()) nil(ns, p.name);
            return;
        }
        if (auto* array = std::get_if<RemotableArray*>(&v)) {
            arrayProperty(p, ns, **array);
            return;
        }
        element(ns, p.name, v, p.type);
    }

    void arrayProperty(const PropertyInfo& p, const QString& ns, const RemotableArray& array) {
        const TypeInfo& type = array.type();
        if (type.itemKind == ValueKind::Byte) { // a byte stream travels in one piece, in base64
            QByteArray bytes;
            for (std::size_t i = 0; i < array.size(); ++i)
                bytes.append(static_cast<char>(std::get<std::int64_t>(array.at(i))));
            w_.writeTextElement(ns, p.name, QString::fromLatin1(bytes.toBase64()));
            return;
        }
        if (p.isUnbounded()) { // the property element repeats, no wrapper
            for (std::size_t i = 0; i < array.size(); ++i) item(ns, p.name, array.at(i), type.itemEnum);
            return;
        }
        // Otherwise a wrapper element named after the property holds one element per item, named
        // by the array type's item name in the array type's namespace.
        w_.writeStartElement(ns, p.name);
        const QString itemName = type.itemName;
        for (std::size_t i = 0; i < array.size(); ++i) item(type.ns, itemName, array.at(i), type.itemEnum);
        w_.writeEndElement();
    }

    void item(const QString& ns, const QString& name, const Value& v, const TypeInfo* itemEnum) {
        // Unlike a property, an unassigned item is always written as nil, so item positions are
        // kept.
        if (isUnassigned(v))
            nil(ns, name);
        else
            element(ns, name, v, itemEnum);
    }

    void element(const QString& ns, const QString& name, const Value& v, const TypeInfo* enumType) {
        if (auto* object = std::get_if<TRemotable*>(&v)) {
            w_.writeStartElement(ns, name);
            children(**object);
            w_.writeEndElement();
            return;
        }
        w_.writeStartElement(ns, name);
        characters(scalarText(v, enumType));
        w_.writeEndElement();
    }

    // Text content with each carriage return written as a character
    // reference: a raw one would reach the reader as a line feed (XML
    // normalizes line ends), so the text would not read back as written.
    void characters(const QString& text) {
        qsizetype from = 0;
        // For "a\rb" the loop writes "a" and then &#13;, and the tail writes "b"; text with no
        // carriage return skips the loop.
        for (qsizetype cr = text.indexOf(QLatin1Char('\r')); cr >= 0; cr = text.indexOf(QLatin1Char('\r'), from)) {
            w_.writeCharacters(text.mid(from, cr - from));
            w_.writeEntityReference(QStringLiteral("#13"));
            from = cr + 1;
        }
        w_.writeCharacters(text.mid(from));
    }

    static QString scalarText(const Value& v, const TypeInfo* enumType) {
        if (auto* s = std::get_if<QString>(&v)) return *s;
        if (auto* i = std::get_if<std::int64_t>(&v)) return QString::number(*i);
        // 17 significant digits are enough for every double to read back as the same value.
        if (auto* d = std::get_if<double>(&v)) return QString::number(*d, 'g', 17);
        if (auto* b = std::get_if<bool>(&v)) return *b ? QStringLiteral("true") : QStringLiteral("false");
        // An ordinal outside the member list, or a missing enum type, gives empty text.
        if (auto* e = std::get_if<EnumValue>(&v)) return enumType ? enumType->members.value(e->ordinal) : QString();
        // Not null here, because element is reached only after isUnassigned has rejected null
        // wrappers and invalid date-times.
        if (auto* d = std::get_if<TXSDecimal*>(&v)) return (*d)->DecimalString();
        if (auto* t = std::get_if<TXSDateTime*>(&v)) return (*t)->NativeToXS();
        if (auto* x = std::get_if<XmlDocumentRef>(&v)) return (*x)->xml;
        if (auto* var = std::get_if<korva::Variant>(&v))
            return var->isEmpty() || var->isNull() ? QString() : var->toText();
        return {};
    }

    QXmlStreamWriter w_;
};

} // namespace

QByteArray writeSoapMessage(const TRemotable& object, const QString& elementName, const QString& elementNs) {
    QByteArray out;
    Writer(&out).message(object, elementName, elementNs);
    return out;
}

} // namespace korva::soap
