/*
 * Builds, once per process, a catalogue of freight service types from an embedded declaration
 * table. It holds complex types, enumerations, arrays, and generated envelope and page types, each
 * keyed by kind, XML name and namespace path. Types live in a vector in declaration order, and a
 * hash maps each key to its vector index. Section order matters: arrays check their item types,
 * and envelopes resolve their payloads, against types added before them. Element lists are
 * attached last to complex types already declared. Lookups go by exact key (find) or by name with
 * an optional path (resolve), and malformed rows throw an Exception naming the table line.
 */
#include "freight_catalogue.h"

#include "table_text.h"

#include "platform/exception.h"

namespace korva::services {

namespace tables {
extern const char* const freight_types;
}

using soap::ValueKind;

// XOR of the three fields, so equal keys hash alike, as the key-to-index hash needs.
size_t qHash(const FreightKey& key, size_t seed) {
    return ::qHash(key.xmlName, seed) ^ ::qHash(key.path, seed) ^ static_cast<size_t>(key.kind);
}

// A function-local static, so the table is parsed on the first call. If parsing throws, the
// exception reaches that caller and the next call tries again.
const FreightCatalogue& FreightCatalogue::instance() {
    static const FreightCatalogue catalogue(QString::fromUtf8(tables::freight_types));
    return catalogue;
}

namespace {
// Only the key is set; every other field keeps its default.
FreightType typeOf(FreightKey key) {
    FreightType t;
    t.key = std::move(key);
    return t;
}

[[noreturn]] void fail(int line, const QString& why) {
    throw Exception(QStringLiteral("Declaration table freight_types, line %1: %2").arg(line).arg(why));
}
} // namespace

FreightCatalogue::FreightCatalogue(const QString& tableText) {
    const TableText table = TableText::parse(QStringLiteral("freight_types"), tableText);
    // The index is taken before push_back, so it equals the new element's position. A duplicate
    // key replaces the index entry, and the earlier type then stays in the vector, reachable only
    // through resolve or namesInSeveralPaths.
    const auto add = [this](FreightType type) {
        index_.insert(type.key, types_.size());
        types_.push_back(std::move(type));
    };
    // Rows "| path | count | names |", the count checked against the names.
    const auto namesOf = [](const TableSection::Row& row) {
        if (row.cells.size() != 3) fail(row.line, QStringLiteral("a type row has 3 cells"));
        QStringList names = splitList(row.cells[2]);
        // A row with count 2 must list exactly two names. A non-numeric count reads as 0.
        if (names.size() != row.cells[1].toInt())
            fail(row.line, QStringLiteral("%1 names where the count says %2").arg(names.size()).arg(row.cells[1]));
        return names;
    };
    for (const auto& row : table.section(QStringLiteral("complex types"))->rows)
        for (const QString& name : namesOf(row)) add(typeOf({FreightKey::Kind::Complex, name, row.cells[0]}));
    // Maps a code to the namespace path it stands for; payloadOf matches these codes as name
    // suffixes.
    for (const auto& row : table.section(QStringLiteral("codes"))->rows) codes_.insert(row.cells[0], row.cells[1]);
    for (const TableSection* section : table.sectionsNamed(QStringLiteral("enumerations")))
        for (const auto& row : section->rows) {
            FreightType t = typeOf({FreightKey::Kind::Enumeration, row.cells.value(0), section->argument});
            // "integer values" marks an enumeration without listed members; any other enumeration
            // must list at least one member.
            if (row.cells.value(1) == QLatin1String("integer values"))
                t.integerValues = true;
            else
                t.members = splitList(row.cells.value(1));
            if (t.members.isEmpty() && !t.integerValues)
                fail(row.line, QStringLiteral("enumeration %1 has no members").arg(t.key.xmlName));
            add(std::move(t));
        }
    for (const auto& row : table.section(QStringLiteral("arrays"))->rows)
        for (const QString& name : namesOf(row)) {
            FreightType t = typeOf({FreightKey::Kind::Array, name, row.cells[0]});
            // Named serialization arrays get scalar items, and ArrayOfDiaSemana holds the
            // DiaSemana enumeration. Any other name drops its seven-character "ArrayOf" prefix, so
            // "ArrayOfPedido" under path P holds complex type Pedido under P, which the complex
            // types section must already have declared.
            if (name == QLatin1String("ArrayOfint"))
                t.itemKind = ValueKind::Integer;
            else if (name == QLatin1String("ArrayOfstring"))
                t.itemKind = ValueKind::Text;
            else if (name == QLatin1String("ArrayOfanyType"))
                t.itemKind = ValueKind::Variant;
            else if (name == QLatin1String("StreamBody"))
                t.itemKind = ValueKind::Byte;
            else if (name == QLatin1String("ArrayOfDiaSemana")) {
                t.itemKind = ValueKind::Enumeration;
                t.item = FreightKey{FreightKey::Kind::Enumeration, QStringLiteral("DiaSemana"),
                                    QStringLiteral("Dominio.ObjetosDeValor.Embarcador.Enumeradores")};
                t.itemName = QStringLiteral("DiaSemana");
            } else {
                t.item = FreightKey{FreightKey::Kind::Complex, name.mid(7), row.cells[0]};
                t.itemName = name.mid(7);
                if (!index_.contains(*t.item)) fail(row.line, QStringLiteral("%1 holds no declared type").arg(name));
            }
            // Scalar arrays take the XSD name of their item kind as item name. Byte arrays keep
            // none.
            if (t.itemName.isEmpty() && t.itemKind != ValueKind::Byte) t.itemName = soap::xsdTypeName(t.itemKind);
            add(std::move(t));
        }
    // Envelopes last: their payloads refer to every other kind.
    for (const auto& row : table.section(QStringLiteral("envelopes"))->rows) addEnvelope(row.text);
    // Rows read "TYPE in PATH: e1; e2". Several rows for one type append to the same element list.
    for (const auto& row : table.section(QStringLiteral("elements"))->rows) {
        const qsizetype colon = row.text.indexOf(QLatin1Char(':'));
        const QStringList head = row.text.left(colon).split(QStringLiteral(" in "));
        if (colon < 0 || head.size() != 2) fail(row.line, QStringLiteral("an element list reads 'TYPE in PATH: ...'"));
        const auto it = index_.find({FreightKey::Kind::Complex, head[0].trimmed(), head[1].trimmed()});
        if (it == index_.end()) fail(row.line, QStringLiteral("elements of undeclared %1").arg(row.text.left(colon)));
        FreightType& t = types_[*it];
        t.elementsKnown = true;
        for (const QString& e : row.text.mid(colon + 1).split(QLatin1Char(';'))) t.elements.push_back(parseElement(e));
    }
}

// The longest matching code wins. If codes "X" and "AX" both end "FooAX", "AX" is chosen and the
// name is "Foo". Returns nullopt when no code matches or the name does not resolve under that
// path.
std::optional<FreightKey> FreightCatalogue::payloadOf(const QString& rest) const {
    // The longest code that ends the name gives the payload's namespace path.
    QString code;
    for (auto it = codes_.begin(); it != codes_.end(); ++it)
        if (rest.endsWith(it.key()) && it.key().size() > code.size()) code = it.key();
    if (code.isEmpty()) return std::nullopt;
    const QString name = rest.chopped(code.size());
    const QString path = codes_.value(code);
    // A page name under the result path is returned as an envelope key without a lookup. A
    // "RetornoOf" envelope can therefore wrap a page that has not been added yet.
    if (name.startsWith(QLatin1String("PaginacaoOf")) && path == kResultPath)
        return FreightKey{FreightKey::Kind::Envelope, name, path};
    const FreightType* t = resolve(name, path);
    if (!t) return std::nullopt;
    return t->key;
}

void FreightCatalogue::addEnvelope(const QString& name) {
    FreightType t = typeOf({FreightKey::Kind::Envelope, name, kResultPath});
    t.elementsKnown = true;
    // Shadows the file-level fail, because envelope rows are reported by name rather than by line.
    const auto fail = [&](const QString& why) {
        throw Exception(QStringLiteral("Declaration table freight_types: envelope %1: %2").arg(name, why));
    };
    if (name.startsWith(QLatin1String("PaginacaoOf"))) {
        // "PaginacaoOf" is 11 characters long. The page's items are the array of the payload type,
        // under the payload's path, and that array must already be declared.
        const QString rest = name.mid(11);
        FreightKey array;
        if (rest == QLatin1String("int")) {
            array = {FreightKey::Kind::Array, QStringLiteral("ArrayOfint"),
                     QStringLiteral("WCF serialization-arrays namespace")};
        } else {
            const auto item = payloadOf(rest);
            if (!item) fail(QStringLiteral("no code names the item's namespace"));
            array = {FreightKey::Kind::Array, QStringLiteral("ArrayOf") + item->xmlName, item->path};
        }
        if (!index_.contains(array)) fail(QStringLiteral("no array %1").arg(array.text()));
        t.elements = {{QStringLiteral("Itens"), array.xmlName, array.path, 5},
                      {QStringLiteral("NumeroTotalDeRegistro"), QStringLiteral("integer"), {}, 1}};
    } else if (name.startsWith(QLatin1String("RetornoOf"))) {
        // "RetornoOf" is 9 characters long. The three built-in payloads are handled first, and any
        // other payload is resolved through the codes.
        const QString rest = name.mid(9);
        ElementDecl objeto{QStringLiteral("Objeto"), {}, {}, 5};
        if (rest == QLatin1String("boolean"))
            objeto = {objeto.name, QStringLiteral("Boolean"), {}, 1};
        else if (rest == QLatin1String("int"))
            objeto = {objeto.name, QStringLiteral("integer"), {}, 1};
        else if (rest == QLatin1String("string"))
            objeto = {objeto.name, QStringLiteral("text"), {}, 5};
        else {
            const auto payload = payloadOf(rest);
            if (!payload) fail(QStringLiteral("payload not found"));
            objeto.type = payload->xmlName;
            objeto.typePath = payload->path;
            // An enumeration payload takes the same flags as the scalar members.
            if (payload->kind == FreightKey::Kind::Enumeration) objeto.flags = 1;
        }
        // Every result envelope has these five elements in this fixed order, with Objeto fourth.
        t.elements = {{QStringLiteral("CodigoMensagem"), QStringLiteral("integer"), {}, 1},
                      {QStringLiteral("DataRetorno"), QStringLiteral("text"), {}, 5},
                      {QStringLiteral("Mensagem"), QStringLiteral("text"), {}, 5},
                      objeto,
                      {QStringLiteral("Status"), QStringLiteral("Boolean"), {}, 1}};
    } else {
        fail(QStringLiteral("neither an envelope nor a page"));
    }
    index_.insert(t.key, types_.size());
    types_.push_back(std::move(t));
}

// The returned pointer stays valid because the catalogue is never changed after construction.
const FreightType* FreightCatalogue::find(const FreightKey& key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &types_[*it];
}

// An empty path matches any path. A single match is returned. With several, the one under
// preferredPath is returned, and otherwise null, which is also the result when nothing matches.
const FreightType* FreightCatalogue::resolve(const QString& xmlName, const QString& path,
                                             const QString& preferredPath) const {
    std::vector<const FreightType*> found;
    for (const FreightType& t : types_)
        if (t.key.xmlName == xmlName && (path.isEmpty() || t.key.path == path)) found.push_back(&t);
    if (found.size() == 1) return found.front();
    for (const FreightType* t : found)
        if (t->key.path == preferredPath) return t;
    return nullptr;
}

// XML names declared under more than one path, listed in order of first appearance. These are the
// names that resolve cannot settle without a path or a preferred path.
QStringList FreightCatalogue::namesInSeveralPaths() const {
    QHash<QString, QStringList> paths;
    QStringList order;
    for (const FreightType& t : types_) {
        if (!paths.contains(t.key.xmlName)) order.append(t.key.xmlName);
        if (!paths[t.key.xmlName].contains(t.key.path)) paths[t.key.xmlName].append(t.key.path);
    }
    QStringList names;
    for (const QString& name : order)
        if (paths.value(name).size() > 1) names.append(name);
    return names;
}

} // namespace korva::services
