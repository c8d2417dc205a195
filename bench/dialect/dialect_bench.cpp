// How long the driver waits for a translation at prepare time: the balance
// statement (the module's largest) translated from scratch and from the cache.
#include "module_statements.h"
#include "platform/db/dialect/translation_cache.h"
#include "platform/db/dialect/translator.h"
#include "schema/host_profile.h"

#include <benchmark/benchmark.h>

using namespace korva::dialect;

namespace {

void TranslateBalanceCold(benchmark::State& state) {
    const Target target = state.range(0) == 0 ? Target::SQLite : Target::PostgreSQL;
    for (auto _ : state)
        benchmark::DoNotOptimize(translate(test::balanceStatement, target, korva::schema::hostCatalog()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * test::balanceStatement.size()));
}
BENCHMARK(TranslateBalanceCold)->Arg(0)->Arg(1)->ArgName("postgres");

void TranslateBalanceCached(benchmark::State& state) {
    TranslationCache cache(korva::schema::hostCatalog());
    cache.get(test::balanceStatement, Target::SQLite);
    for (auto _ : state) benchmark::DoNotOptimize(cache.get(test::balanceStatement, Target::SQLite));
}
BENCHMARK(TranslateBalanceCached);

void TranslateCompanyStatementCold(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(translate(test::companyStatement, Target::SQLite, korva::schema::hostCatalog()));
}
BENCHMARK(TranslateCompanyStatementCold);

} // namespace
