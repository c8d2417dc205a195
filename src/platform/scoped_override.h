#pragma once

#include <utility>

namespace korva {

// Gives a variable a new value while the object lives and puts the previous
// value back when it ends, on every way out of the scope. Guards nest: each
// one restores what was there when it began.
template <typename T> class ScopedOverride {
public:
    ScopedOverride(T& target, T value) : target_(target), saved_(std::exchange(target, std::move(value))) {}
    ~ScopedOverride() { target_ = std::move(saved_); }
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

private:
    T& target_;
    T saved_;
};

// Makes `service` the one in use of its kind (the one the service's accessor,
// such as beepService(), answers) while it lives; tests install their doubles
// with it. The pointer to the service in use stays private to the service's
// source file: its header declares this template's slot() for the kind, and
// the source file defines it as that pointer.
template <typename Service> class ScopedService {
public:
    explicit ScopedService(Service& service) : override_(slot(), &service) {}

private:
    static Service*& slot();
    ScopedOverride<Service*> override_;
};

} // namespace korva
