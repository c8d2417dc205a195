#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace korva::test {

// Sets environment variables while it lives and puts each back as it found
// it, set to its old value or unset, on every way out of the scope. Guards
// nest: each one restores what was there when it began.
class ScopedEnvironment {
public:
    struct Setting {
        const char* name;
        std::optional<QByteArray> value; // nullopt: unset while the guard lives
    };

    explicit ScopedEnvironment(const std::vector<Setting>& settings) {
        for (const Setting& s : settings) {
            saved_.push_back(
                {s.name, qEnvironmentVariableIsSet(s.name) ? std::optional(qgetenv(s.name)) : std::nullopt});
            apply(saved_.back().name, s.value);
        }
    }
    ~ScopedEnvironment() {
        // Backwards, so a name given twice ends as it was before the first.
        for (auto s = saved_.rbegin(); s != saved_.rend(); ++s) apply(s->name, s->value);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    static void apply(const char* name, const std::optional<QByteArray>& value) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }

    std::vector<Setting> saved_;
};

} // namespace korva::test
