// Prints the balance statement of report R201 as written (both optional
// blocks off), translated for one engine, for the shells the scale benchmark
// runs beside the report; with "shape", the equivalent the report runs:
//   print_balance_statement sqlite|postgres [shape]
#include "balance_statement.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    using namespace korva;
    const bool server = argc >= 2 && std::strcmp(argv[1], "postgres") == 0;
    const bool shape = argc == 3 && std::strcmp(argv[2], "shape") == 0;
    if (argc < 2 || argc > 3 || (!server && std::strcmp(argv[1], "sqlite") != 0) || (argc == 3 && !shape)) {
        std::fprintf(stderr, "usage: print_balance_statement sqlite|postgres [shape]\n");
        return 2;
    }
    const auto target = server ? dialect::Target::PostgreSQL : dialect::Target::SQLite;
    std::printf("%s\n", bench::balanceStatement(target, shape).constData());
    return 0;
}
