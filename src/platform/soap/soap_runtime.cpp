/*
 * Keeps both registries and a log of their calls in one Runtime, which is built on first use and
 * reached through a function-local static pointer. finalizeSoapRuntime destroys the Runtime, and a
 * later accessor call builds a fresh one with an empty log.
 */
#include "soap_runtime.h"

#include <memory>

namespace korva::soap {

namespace {

struct Runtime {
    std::vector<RegistryCall> calls;
    // Each registry reports its calls through a callback that appends to calls, which is declared
    // first so it outlives the registries capturing this.
    TInvokableClassRegistry invokable{[this](RegistryCall c) { calls.push_back(std::move(c)); }};
    TRemotableTypeRegistry types{[this](RegistryCall c) { calls.push_back(std::move(c)); }};
};

std::unique_ptr<Runtime>& runtime() {
    static std::unique_ptr<Runtime> instance;
    return instance;
}

Runtime& ensureRuntime() {
    auto& r = runtime();
    if (!r) r = std::make_unique<Runtime>();
    return *r;
}

const std::vector<RegistryCall> kNoCalls;

} // namespace

TInvokableClassRegistry& InvRegistry() { return ensureRuntime().invokable; }
TRemotableTypeRegistry& RemTypeRegistry() { return ensureRuntime().types; }

// Before the first accessor call, or after finalizing, the empty kNoCalls is returned and no run
// time is created.
const std::vector<RegistryCall>& registryCalls() { return runtime() ? runtime()->calls : kNoCalls; }
bool registriesExist() { return runtime() != nullptr; }
void finalizeSoapRuntime() { runtime().reset(); }

} // namespace korva::soap
