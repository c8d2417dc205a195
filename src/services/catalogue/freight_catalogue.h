#pragma once

#include "type_words.h"

#include "platform/soap/value_kind.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace korva::services {

// A type of the freight-integration services by XML name and namespace path.
struct FreightKey {
    enum class Kind { Complex, Envelope, Array, Enumeration };
    Kind kind = Kind::Complex;
    QString xmlName;
    QString path;

    bool operator==(const FreightKey&) const = default;
    QString text() const { return xmlName + QStringLiteral(" in ") + path; }
};
size_t qHash(const FreightKey& key, size_t seed = 0);

// What a freight type is made of.
struct FreightType {
    FreightKey key;
    // Complex types with a known element list, and envelopes and pages
    // (whose elements follow from their names).
    bool elementsKnown = false;
    std::vector<ElementDecl> elements;
    // Arrays: the item's kind, and for object and enumeration items its key.
    soap::ValueKind itemKind = soap::ValueKind::Object;
    std::optional<FreightKey> item;
    QString itemName;
    // Enumerations: the member names, or, for one whose members are not
    // known, values held and sent as the integers the service sends.
    QStringList members;
    bool integerValues = false;
};

// The shared table of the freight services' types, read once.
class FreightCatalogue {
public:
    static const FreightCatalogue& instance();
    explicit FreightCatalogue(const QString& tableText);

    const FreightType* find(const FreightKey& key) const;
    // The type of that XML name: within `path` when given, else the only one
    // of that name, else the one in `preferredPath`. nullptr when none or
    // still ambiguous.
    const FreightType* resolve(const QString& xmlName, const QString& path = {},
                               const QString& preferredPath = {}) const;
    // Every XML name that more than one namespace path declares (of any kind).
    QStringList namesInSeveralPaths() const;
    const std::vector<FreightType>& types() const { return types_; }

    static inline const QString kResultPath = QStringLiteral("SGT.WebService");

private:
    void addEnvelope(const QString& name);
    std::optional<FreightKey> payloadOf(const QString& rest) const;

    std::vector<FreightType> types_;
    QHash<FreightKey, std::size_t> index_;
    QHash<QString, QString> codes_; // code -> namespace path
};

} // namespace korva::services
