#pragma once

#include "platform/report/data_text.h"
#include "platform/report/generator.h"
#include "platform/report/label.h"
#include "platform/report/memory_data_source.h"
#include "platform/report/report.h"
#include "platform/report/system_value.h"

namespace korva::test {

// A plain listing whose rows read "LINHA 0001", "LINHA 0002", ... five
// millimetres apart, 52 to an A4 page, with the page number in the footer:
// a test knows which text is on which page.
struct ListingReport {
    static constexpr int kRowsPerPage = 52;

    explicit ListingReport(int rows) : data({QStringLiteral("LINHA")}) {
        using namespace korva::report;
        const FontSpec font{QStringLiteral("Arial"), 9};
        report.setDocumentName(QStringLiteral("Listagem"));
        report.pageHeader().setHeightMm(10);
        report.pageHeader().add<Label>(QStringLiteral("titulo"), MmRect{0, 1, 120, 6},
                                       QStringLiteral("Listagem de teste"),
                                       FontSpec{QStringLiteral("Arial"), 14, true});
        report.detail().setHeightMm(5);
        report.detail().add<DataText>(QStringLiteral("linha"), MmRect{10, 0.5, 80, 4}, QStringLiteral("LINHA"), font);
        report.pageFooter().setHeightMm(5);
        report.pageFooter().add<SystemValue>(QStringLiteral("pagina"), MmRect{150, 0.5, 30, 4},
                                             SystemValue::Kind::PageNumber, font);
        for (int i = 1; i <= rows; ++i)
            data.addRow({Variant::fromUString(QStringLiteral("LINHA %1").arg(i, 4, 10, QLatin1Char('0')))});
    }

    static int pageOfRow(int row) { return (row - 1) / kRowsPerPage + 1; }

    report::Report report;
    report::MemoryDataSource data;
};

} // namespace korva::test
