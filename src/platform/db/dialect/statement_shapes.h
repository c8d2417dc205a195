#pragma once

#include "translator.h"
#include "unique_key.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace korva::dialect {

// Equivalent texts of module statements that an engine runs faster than the
// statement as written. The module's code keeps its statements as written;
// a connection that meets one of them translates its equivalent instead.
// Statements are compared as token sequences, so spacing, comments and the
// case of names do not matter; a statement with optional blocks is added once
// per combination of blocks on and off. An equivalent may rest on unique
// keys of the database: a connection runs it only where its database
// declares them, and the statement as written elsewhere. Filled when a
// library that owns statements is loaded, read by every connection.
class StatementShapes {
public:
    // An equivalent and the keys it rests on (shared with the translations
    // made from it).
    struct Equivalent {
        std::string text;
        std::shared_ptr<const UniqueKeys> restsOn;
    };

    static StatementShapes& instance();

    // `shape` is written in the module's dialect like the statement and binds
    // the same parameters (the caller binds by the statement's names); it
    // gives the statement's rows wherever every key of `restsOn` holds.
    // Throws TranslationError when either text cannot be read or the
    // parameters differ.
    void add(Target target, std::string_view written, std::string_view shape, UniqueKeys restsOn);
    // The equivalent registered for `statement` on the target, if any.
    std::optional<Equivalent> find(Target target, std::string_view statement) const;
    // Every key that an equivalent on the target rests on, each once: what a
    // connection asks its database about, all at once.
    UniqueKeys keys(Target target) const;
    // Whether connections run the equivalents: false while an AsWritten lives.
    bool active() const { return suspended_.load() == 0; }

    // While one lives, every statement runs as written: how the tests compare
    // a shape with the statement it stands for.
    class AsWritten {
    public:
        AsWritten();
        ~AsWritten();
        AsWritten(const AsWritten&) = delete;
        AsWritten& operator=(const AsWritten&) = delete;
    };

private:
    StatementShapes() = default;

    mutable std::mutex mutex_;
    std::map<std::string, Equivalent> shapes_; // target and token key -> equivalent
    std::atomic<int> suspended_{0};
};

} // namespace korva::dialect
