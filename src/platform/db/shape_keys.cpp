/*
 * Answers whether the database declares the unique keys that a statement equivalent rests on,
 * keeping each key's answer in the object. Unknown keys are read in one batch through the given
 * reader, and a failed read or a missing key is reported through diagnose. Keys can also be
 * rendered as text for messages and as compact JSON.
 */
#include "shape_keys.h"

#include "diagnostics.h"
#include "platform/db/dialect/statement_shapes.h"
#include "platform/exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace korva::db {

ShapeKeys::ShapeKeys(dialect::Target target, Reader read) : target_(target), read_(std::move(read)) {}

// Returns true only when every given key is declared; an empty list holds at once, without a read.
bool ShapeKeys::hold(const dialect::UniqueKeys& keys) {
    const auto known = [&](const dialect::UniqueKey& key) { return declared_.contains(key); };
    if (!std::all_of(keys.begin(), keys.end(), known)) {
        // Every key any equivalent rests on, so that one round trip answers
        // for all of them.
        dialect::UniqueKeys asked = dialect::StatementShapes::instance().keys(target_);
        asked.insert(asked.end(), keys.begin(), keys.end());
        std::sort(asked.begin(), asked.end());
        asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
        // Keys already answered are dropped, so the reader sees only unknown ones, sorted and
        // without duplicates.
        std::erase_if(asked, known);
        std::vector<bool> answers;
        try {
            answers = read_(asked);
        } catch (const Exception& e) {
            diagnose(QStringLiteral("Statement equivalents are off for this statement: the database's keys could "
                                    "not be read (%1)")
                         .arg(e.message()));
            // A failed read stores no answers, so the next call asks again.
            return false;
        }
        QStringList missing;
        for (std::size_t i = 0; i < asked.size(); ++i) {
            // A missing answer counts as not declared, so a short reply from the reader turns off
            // the keys it left out.
            const bool declared = i < answers.size() && answers[i];
            declared_.emplace(asked[i], declared);
            if (!declared) missing << describeKey(asked[i]);
        }
        // The missing-key message is given only once per object, because told_ stays set after the
        // first.
        if (!missing.isEmpty() && !std::exchange(told_, true))
            diagnose(QStringLiteral("Statement equivalents are off on this connection: the database declares no "
                                    "unique key on %1")
                         .arg(missing.join(QStringLiteral("; "))));
    }
    // Every key is in declared_ by now, since each one unknown before was asked and stored.
    return std::all_of(keys.begin(), keys.end(), [&](const dialect::UniqueKey& key) { return declared_.at(key); });
}

QString describeKey(const dialect::UniqueKey& key) {
    QStringList columns;
    for (const std::string& column : key.columns) columns << QString::fromStdString(column);
    // For example, schema s, table t, columns a and b with withNulls set gives "s.t (a, b, NOT
    // NULL)".
    return QStringLiteral("%1.%2 (%3%4)")
        .arg(QString::fromStdString(key.schema), QString::fromStdString(key.table), columns.join(QStringLiteral(", ")),
             key.withNulls ? QStringLiteral(", NOT NULL") : QString());
}

QByteArray keysAsJson(const dialect::UniqueKeys& keys) {
    // Each key becomes an object with schema, table, columns and nulls, all in one compact array.
    QJsonArray array;
    for (const dialect::UniqueKey& key : keys) {
        QJsonArray columns;
        for (const std::string& column : key.columns) columns.append(QString::fromStdString(column));
        array.append(QJsonObject{{QStringLiteral("schema"), QString::fromStdString(key.schema)},
                                 {QStringLiteral("table"), QString::fromStdString(key.table)},
                                 {QStringLiteral("columns"), columns},
                                 {QStringLiteral("nulls"), key.withNulls}});
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace korva::db
