#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace korva::host {

// The report module loaded the way the ERP host loads it: dlopen, the three
// exported entries resolved by name, LibExit before dlclose.
class ModuleLibrary {
public:
    // Loads the library and resolves DBSync, Ex_F_RRelatorioSaldoProduzir and
    // LibExit; throws korva::Exception naming the file and the loader's reason.
    explicit ModuleLibrary(const QString& path);
    // Calls LibExit when the host has not (errors are dropped: nobody to tell),
    // then unloads the library.
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    const QString& path() const { return path_; }

    // The exported entries; what they raise reaches the caller unchanged.
    void DBSync(std::uint32_t handle, std::uint32_t reserved1 = 0, std::uint32_t reserved3 = 0);
    void Ex_F_RRelatorioSaldoProduzir(std::uint8_t modal, std::uint32_t reserved = 0);
    void LibExit();
    bool exited() const { return exited_; }

    // Any symbol of the library's dynamic table, nullptr when it does not resolve.
    void* symbol(const char* name) const;

private:
    struct Closer {
        void operator()(void* handle) const;
    };
    using DBSyncEntry = void (*)(std::uint32_t, std::uint32_t, std::uint32_t);
    using ReportEntry = void (*)(std::uint32_t, std::uint8_t);
    using LibExitEntry = void (*)();

    void* require(const char* name) const;

    QString path_;
    // Owns the dlopen handle: dlclose runs once, after everything else here.
    std::unique_ptr<void, Closer> handle_;
    DBSyncEntry dbSync_ = nullptr;
    ReportEntry report_ = nullptr;
    LibExitEntry libExit_ = nullptr;
    bool exited_ = false;
};

} // namespace korva::host
