#pragma once

#include "platform/db/dialect/translator.h"
#include "platform/db/dialect/unique_key.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace korva::db {

// One connection's answer to whether its database declares the unique keys
// that statement equivalents rest on (dialect::StatementShapes). The
// catalogue is read the first time the connection meets an equivalent, for
// every key an equivalent of the engine rests on, in one round trip, and the
// answers are kept for the connection's life; a connection that never meets
// one never asks. Missing keys are said once on the engine's diagnostics. A
// catalogue that cannot be read keeps the equivalents off for that statement
// and is asked again the next time.
class ShapeKeys {
public:
    // Whether each of `keys` is declared, in order, read from the
    // connection's catalogue in one round trip; throws korva::Exception when
    // it cannot be read.
    using Reader = std::function<std::vector<bool>(const dialect::UniqueKeys& keys)>;

    ShapeKeys(dialect::Target target, Reader read);

    // Whether every key of `keys` is declared (dialect::TranslationCache::KeysHold).
    bool hold(const dialect::UniqueKeys& keys);

private:
    dialect::Target target_;
    Reader read_;
    std::map<dialect::UniqueKey, bool> declared_;
    bool told_ = false;
};

// "korva_mat.fornecedor (id_entidade)", with ", NOT NULL" after the columns
// of a key that must hold among NULLs too.
QString describeKey(const dialect::UniqueKey& key);

// The keys as both catalogue queries read them, one JSON array:
// [{"schema": "...", "table": "...", "columns": ["..."], "nulls": false}, ...].
QByteArray keysAsJson(const dialect::UniqueKeys& keys);

} // namespace korva::db
