/*
 * Compares two objects property by property and writes the path of the first difference into the
 * optional out string. sameContent walks the class's properties and checks the stored flags before
 * the values. sameValue dispatches on the Value alternative: it recurses into nested objects
 * through sameContent and into arrays item by item, and each level prefixes its property name or
 * index to the path.
 */
#include "soap_message.h"

#include "remotable_array.h"
#include "txs_date_time.h"
#include "txs_decimal.h"

namespace korva::soap {

namespace {

bool sameValue(const Value& a, const Value& b, const QString& path, QString* difference);

// Always returns false, so callers can return its result directly as "not the same".
bool differs(const QString& path, QString* difference) {
    if (difference) *difference = path;
    return false;
}

// Two null pointers are equal and a single null is a difference; otherwise the pointed-to values
// are compared.
template <typename T> bool samePointee(const T* a, const T* b) {
    if (!a || !b) return a == b;
    return *a == *b;
}

bool sameValue(const Value& a, const Value& b, const QString& path, QString* difference) {
    if (a.index() != b.index()) return differs(path, difference);
    if (auto* oa = std::get_if<TRemotable*>(&a)) {
        TRemotable* ob = std::get<TRemotable*>(b);
        if (!*oa || !ob) return *oa == ob ? true : differs(path, difference);
        // The nested call leaves the inner path in *difference, which is then prefixed. For
        // example, a differing Numero inside the object held under Carga becomes "Carga.Numero".
        return sameContent(**oa, *ob, difference)
                   ? true
                   : differs(path + QLatin1Char('.') + (difference ? *difference : QString()), difference);
    }
    if (auto* aa = std::get_if<RemotableArray*>(&a)) {
        RemotableArray* ab = std::get<RemotableArray*>(b);
        if (!*aa || !ab) return *aa == ab ? true : differs(path, difference);
        // Both arrays must use the same TypeInfo object and have the same size before any items
        // are compared. Each item's path gets its index, as in "Pedidos[2]".
        if (&(*aa)->type() != &ab->type() || (*aa)->size() != ab->size()) return differs(path, difference);
        for (std::size_t i = 0; i < ab->size(); ++i)
            if (!sameValue((*aa)->at(i), ab->at(i), path + QStringLiteral("[%1]").arg(i), difference)) return false;
        return true;
    }
    if (auto* da = std::get_if<TXSDecimal*>(&a))
        return samePointee(*da, std::get<TXSDecimal*>(b)) ? true : differs(path, difference);
    if (auto* ta = std::get_if<TXSDateTime*>(&a))
        return samePointee(*ta, std::get<TXSDateTime*>(b)) ? true : differs(path, difference);
    if (auto* xa = std::get_if<XmlDocumentRef>(&a)) {
        const XmlDocumentRef& xb = std::get<XmlDocumentRef>(b);
        if (!*xa || !xb) return (!*xa && !xb) ? true : differs(path, difference);
        return (*xa)->xml == xb->xml ? true : differs(path, difference);
    }
    // The remaining alternatives hold plain values and compare with the variant's ==.
    return a == b ? true : differs(path, difference);
}

} // namespace

bool sameContent(const TRemotable& a, const TRemotable& b, QString* difference) {
    const RemotableClass& cls = a.remotableClass();
    if (&cls != &b.remotableClass()) return differs(cls.className(), difference);
    const auto& props = cls.properties();
    for (std::size_t i = 0; i < props.size(); ++i) {
        const int index = static_cast<int>(i);
        const QString path = props[i].name;
        if (a.stored(index) != b.stored(index)) return differs(path + QStringLiteral(" (stored)"), difference);
        if (!a.stored(index)) continue; // an unstored value never travels
        if (!sameValue(a.value(index), b.value(index), path, difference)) return false;
    }
    return true;
}

} // namespace korva::soap
