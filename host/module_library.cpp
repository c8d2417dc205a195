#include "module_library.h"

#include "platform/exception.h"

#include <dlfcn.h>

namespace korva::host {

namespace {

QString loaderError() {
    const char* why = dlerror();
    return why ? QString::fromLocal8Bit(why) : QStringLiteral("unknown reason");
}

} // namespace

void ModuleLibrary::Closer::operator()(void* handle) const { dlclose(handle); }

ModuleLibrary::ModuleLibrary(const QString& path) : path_(path) {
    dlerror(); // forget an earlier failure, so the message below is this one's
    handle_.reset(dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL));
    if (!handle_) throw Exception(QStringLiteral("Cannot load the module '%1': %2").arg(path, loaderError()));
    dbSync_ = reinterpret_cast<DBSyncEntry>(require("DBSync"));
    report_ = reinterpret_cast<ReportEntry>(require("Ex_F_RRelatorioSaldoProduzir"));
    libExit_ = reinterpret_cast<LibExitEntry>(require("LibExit"));
}

ModuleLibrary::~ModuleLibrary() {
    if (!exited_) {
        try {
            LibExit();
        } catch (...) {
            // Unloading goes on: the host is leaving and has nobody to tell.
        }
    }
}

void* ModuleLibrary::symbol(const char* name) const {
    dlerror();
    return dlsym(handle_.get(), name);
}

void* ModuleLibrary::require(const char* name) const {
    void* entry = symbol(name);
    if (entry == nullptr)
        throw Exception(QStringLiteral("The module '%1' does not export %2: %3")
                            .arg(path_, QString::fromLatin1(name), loaderError()));
    return entry;
}

void ModuleLibrary::DBSync(std::uint32_t handle, std::uint32_t reserved1, std::uint32_t reserved3) {
    dbSync_(reserved1, handle, reserved3);
}

void ModuleLibrary::Ex_F_RRelatorioSaldoProduzir(std::uint8_t modal, std::uint32_t reserved) {
    report_(reserved, modal);
}

void ModuleLibrary::LibExit() {
    exited_ = true; // set first: a LibExit that fails is not repeated at unload
    libExit_();
}

} // namespace korva::host
