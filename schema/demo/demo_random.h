#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace korva::schema::demo {

// The demo data's one source of chance. Deterministic across platforms:
// mt19937_64 is fully specified and ranges are taken by remainder, not by
// library distributions, so a seed always gives the same database.
class Random {
public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    // 0 .. n-1
    int below(int n) { return int(engine_() % std::uint64_t(n)); }
    // True `p` times in a hundred.
    bool percent(int p) { return below(100) < p; }
    template <typename T> const T& pick(const std::vector<T>& items) {
        return items[std::size_t(below(int(items.size())))];
    }

private:
    std::mt19937_64 engine_;
};

} // namespace korva::schema::demo
