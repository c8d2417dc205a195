// Builds the demo databases the benchmarks read, so that the (slow) first
// build of a million boxes is not timed: bench_demo_db N [N ...].
#include "demo_database_dir.h"

#include "platform/program_main.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return korva::runProgram("bench_demo_db", [&] {
        for (int i = 1; i < argc; ++i) {
            const QString dir = korva::bench::demoDatabaseDir(QString::fromLocal8Bit(argv[i]).toInt());
            std::printf("%s\n", qPrintable(dir));
        }
        return 0;
    });
}
