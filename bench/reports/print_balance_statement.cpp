// Prints the balance statement of report R201 as written (both optional
// blocks off), translated for one engine, for the shells the scale benchmark
// runs beside the report: print_balance_statement sqlite|postgres
#include "balance_statement.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    using namespace korva;
    const bool server = argc == 2 && std::strcmp(argv[1], "postgres") == 0;
    if (argc != 2 || (!server && std::strcmp(argv[1], "sqlite") != 0)) {
        std::fprintf(stderr, "usage: print_balance_statement sqlite|postgres\n");
        return 2;
    }
    const auto target = server ? dialect::Target::PostgreSQL : dialect::Target::SQLite;
    std::printf("%s\n", bench::balanceStatementAsWritten(target).constData());
    return 0;
}
