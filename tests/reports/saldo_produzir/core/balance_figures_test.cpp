// The balance figures of report R201 against values worked out by hand, run
// through the report core on a real host database.
#include "saldo_produzir_run.h"

#include <gmock/gmock.h>

using namespace korva;
using namespace korva::test;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

namespace {

using Box = R201Builder::Box;
using BalanceFigures = SaldoProduzirTest;

// Base date 2024-06-15 (midnight): shipments and labels on that day count,
// the next day's do not; requisitioned boxes always count as produced.
TEST_P(BalanceFigures, ReceivedShippedAndProducedUpToTheBaseDate) {
    dados.order({.id = 10, .supplier = 500, .received = "2024-06-10", .certificateType = "NF", .certificate = "123"});
    dados.tracked({.id = 100, .order = 10, .slaughter = "2024-06-09"});
    dados.receivedBox({.tracked = 100, .product = 1001, .weight = 10});
    dados.receivedBox({.tracked = 100, .product = 1001, .weight = 20});
    dados.shippedBox({.tracked = 100, .product = 1001, .weight = 5}, "2024-06-15");
    dados.shippedBox({.tracked = 100, .product = 1001, .weight = 7}, "2024-06-16");
    dados.producedBox({.tracked = 100, .product = 1001, .weight = 4, .labelled = "2024-06-15"});
    dados.producedBox({.tracked = 100, .product = 1001, .weight = 3, .labelled = "2024-06-16"});
    dados.producedBox({.tracked = 100, .product = 1002, .weight = 1.5, .labelled = "2024-06-01"});
    dados.returnBox({.tracked = 100, .product = 1001, .weight = 100, .labelled = "2024-06-01"});
    dados.requisitionBox({.tracked = 100, .product = 1001, .weight = 6}, true, "2024-06-20");
    dados.requisitionBox({.tracked = 100, .product = 1001, .weight = 2}, false);

    // received 10+20+5+7+6 = 48; shipped 5; produced 4+1.5+6+2 = 13.5; balance 48-13.5-5 = 29.5
    EXPECT_THAT(roda(), ElementsAre("1001 1234 10 100 NF/123 2024-06-09 | 48 5 48 13.5 29.5"));
    EXPECT_TRUE(mensagens().isEmpty());
}

// The tracked item's SIF, document and slaughter date win over the order's and
// supplier's; without a slaughter date each printed date is its own row, and
// each such row carries the whole produced weight of the item.
TEST_P(BalanceFigures, FallBacksAndTwoPrintedDatesWithoutSlaughterDate) {
    dados.order({.id = 20, .supplier = 500, .received = "2024-06-05", .certificateType = "CSN", .certificate = "777"});
    dados.tracked({.id = 201, .order = 20, .sif = 4321, .type = "GT", .document = "55", .slaughter = "2024-06-04"});
    dados.tracked({.id = 202, .order = 20});
    dados.receivedBox({.tracked = 201, .product = 1001, .weight = 10});
    dados.receivedBox({.tracked = 202, .product = 1001, .weight = 10, .printed = "2024-06-05"});
    dados.receivedBox({.tracked = 202, .product = 1001, .weight = 20, .printed = "2024-06-06"});
    dados.producedBox({.tracked = 202, .product = 1001, .weight = 4, .labelled = "2024-06-10"});

    EXPECT_THAT(roda(), ElementsAre("1001 1234 20 202 CSN/777 2024-06-05 | 10 0 10 4 6",
                                    "1001 1234 20 202 CSN/777 2024-06-06 | 20 0 20 4 16",
                                    "1001 4321 20 201 GT/55 2024-06-04 | 10 0 10 0 10"));
}

TEST_P(BalanceFigures, DuplicateBoxesCountOnceAndMoreOutThanInGoesNegative) {
    dados.order({.id = 30, .supplier = 500, .received = "2024-06-10", .certificateType = "NF", .certificate = "1"});
    dados.tracked({.id = 300, .order = 30, .slaughter = "2024-06-09"});
    dados.duplicateBox(dados.receivedBox({.tracked = 300, .product = 1001, .weight = 10, .number = 7}));
    dados.receivedBox({.tracked = 300, .product = 1001, .weight = 10, .number = 8});
    dados.duplicateBox(dados.shippedBox({.tracked = 300, .product = 1001, .weight = 3, .number = 9}, "2024-06-11"));
    dados.producedBox({.tracked = 300, .product = 1001, .weight = 25, .labelled = "2024-06-10"});

    // received 10+10+3 = 23 (each duplicate once); shipped 3; produced 25; balance 23-25-3 = -5
    EXPECT_THAT(roda(), ElementsAre("1001 1234 30 300 NF/1 2024-06-09 | 23 3 23 25 -5"));
}

// Which receiving orders take part: one order per case, each with one box.
TEST_P(BalanceFigures, PeriodCompanyTraceabilityAndIgnoredItems) {
    struct Caso {
        int id;
        R201Builder::Order order;
        std::optional<int> ignored;
        bool entra;
    };
    const Caso casos[] = {
        {41, {.received = "2024-06-01"}, {}, true}, // the first day of the period
        {42, {.received = "2024-06-30"}, {}, true}, // the last day, no time of day
        {43, {.received = "2024-05-31"}, {}, false},
        {44, {.received = "2024-07-01"}, {}, false},
        {45, {.received = "2024-06-30 12:00:00"}, {}, false}, // after midnight of the last day
        {46, {.company = 2, .received = "2024-06-10"}, {}, false},
        {47, {.received = "2024-06-10", .traceability = 0}, {}, false},
        {48, {.received = "2024-06-10", .traceability = std::nullopt}, {}, false},
        {49, {.received = "2024-06-10"}, 1, false}, // ignored tracked item
        {50, {.received = "2024-06-10"}, 0, true},
        {51, {.received = "2024-06-10"}, std::nullopt, true},
        {52, {.supplier = 502, .received = "2024-06-10"}, {}, true}, // entity without a supplier row
        {53, {.supplier = 0, .received = "2024-06-10"}, {}, true},   // no entity at all
    };
    QStringList esperadas;
    for (const Caso& c : casos) {
        R201Builder::Order o = c.order;
        o.id = c.id;
        if (o.supplier == 0 && c.id != 53) o.supplier = 500;
        dados.order(o);
        dados.tracked({.id = c.id * 10, .order = c.id, .slaughter = "2024-06-09", .ignored = c.ignored});
        dados.receivedBox({.tracked = c.id * 10, .product = 1001, .weight = 1});
        if (c.entra)
            esperadas << QStringLiteral("1001 %1 %2 %3 / 2024-06-09 | 1 0 1 0 1")
                             .arg(c.id >= 52 ? QStringLiteral("-") : QStringLiteral("1234"))
                             .arg(c.id)
                             .arg(c.id * 10);
    }
    EXPECT_THAT(roda(), UnorderedElementsAreArray(esperadas));
}

// Product, description, SIF (empty last), order, document type, document
// number, production date, all ascending.
TEST_P(BalanceFigures, RowsComeInTheReportsOrder) {
    dados.order({.id = 60, .supplier = 500, .received = "2024-06-10", .certificateType = "NF", .certificate = "1"});
    dados.order({.id = 61, .supplier = 501, .received = "2024-06-10", .certificateType = "NF", .certificate = "1"});
    dados.order({.id = 62, .supplier = 500, .received = "2024-06-10"});
    dados.order({.id = 63, .supplier = 500, .received = "2024-06-10", .certificateType = "NF", .certificate = "1"});
    dados.tracked({.id = 600, .order = 60, .slaughter = "2024-06-09"});
    dados.tracked({.id = 610, .order = 61, .slaughter = "2024-06-09"});
    dados.tracked({.id = 620, .order = 62, .type = "NF", .document = "2", .slaughter = "2024-06-09"});
    dados.tracked({.id = 621, .order = 62, .type = "CSN", .document = "9", .slaughter = "2024-06-09"});
    dados.tracked({.id = 622, .order = 62, .type = "NF", .document = "1", .slaughter = "2024-06-09"});
    dados.tracked({.id = 623, .order = 62, .type = "NF", .document = "1", .slaughter = "2024-06-08"});
    dados.tracked({.id = 630, .order = 63, .sif = 99, .slaughter = "2024-06-09"});
    for (int item : {600, 610, 620, 621, 622, 623, 630})
        dados.receivedBox({.tracked = item, .product = item == 600 ? 1002 : 1001, .weight = 1});

    EXPECT_THAT(
        roda(),
        ElementsAre("1001 99 63 630 NF/1 2024-06-09 | 1 0 1 0 1", "1001 1234 62 621 CSN/9 2024-06-09 | 1 0 1 0 1",
                    "1001 1234 62 623 NF/1 2024-06-08 | 1 0 1 0 1", "1001 1234 62 622 NF/1 2024-06-09 | 1 0 1 0 1",
                    "1001 1234 62 620 NF/2 2024-06-09 | 1 0 1 0 1", "1001 - 61 610 NF/1 2024-06-09 | 1 0 1 0 1",
                    "1002 1234 60 600 NF/1 2024-06-09 | 1 0 1 0 1"));
}

KORVA_ON_EVERY_DEPLOYMENT(BalanceFigures);

} // namespace
