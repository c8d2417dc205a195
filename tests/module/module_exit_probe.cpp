// A host that ends without unloading the module: it loads the module, hands
// it its connection, opens a modeless R201 window and then either calls
// exit() with its application still alive, or destroys its application and
// returns from main. Either way the module is never unloaded.
//   module_exit_probe <module file> <database dir> exit|return
#include "host_connection.h"
#include "schema/host_profile.h"

#include <QApplication>

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: module_exit_probe <module> <database dir> exit|return\n");
        return 2;
    }
    const bool callExit = std::strcmp(argv[3], "exit") == 0;
    try {
        auto app = std::make_unique<QApplication>(argc, argv);
        korva::schema::useHostProfiles(); // this program plays the host: it hands the engine the host's profiles
        korva::host::HostConnection connection(
            korva::db::Engine::instance().defaultSession(), QStringLiteral("SQLITE"),
            korva::StringList({QStringLiteral("SERVER NAME=") + QString::fromLocal8Bit(argv[2]),
                               QStringLiteral("USER NAME=tester")}));
        void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            std::fprintf(stderr, "%s\n", dlerror());
            return 3;
        }
        using DBSync = void (*)(std::uint32_t, std::uint32_t, std::uint32_t);
        using Report = void (*)(std::uint32_t, std::uint8_t);
        auto dbSync = reinterpret_cast<DBSync>(dlsym(module, "DBSync"));
        auto report = reinterpret_cast<Report>(dlsym(module, "Ex_F_RRelatorioSaldoProduzir"));
        if (dbSync == nullptr || report == nullptr) {
            std::fprintf(stderr, "the module lacks its entries\n");
            return 3;
        }
        dbSync(0, connection.handle(), 0);
        report(0, 0); // modeless: stays open
        QCoreApplication::processEvents();
        if (callExit) std::exit(0);
        app.reset();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "module_exit_probe: %s\n", e.what());
        return 4;
    }
}
