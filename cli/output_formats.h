#pragma once

#include "reports/saldo_produzir/core/relatorio_saldo_produzir_captions.h"

#include <QIODevice>
#include <QString>

#include <functional>
#include <span>

namespace korva {
namespace db {
class Query;
}
namespace output {
class OutputTarget;
}
} // namespace korva

namespace korva::cli {

// What a format writes: the balance query, open on its first row, and the
// heading texts that page formats print (built only when asked for).
// `written`, when set, hears how many of the format's units are done so far.
struct ReportContent {
    db::Query& rows;
    std::function<RelatorioSaldoProduzirCaptions()> captions;
    std::function<void(qint64 done)> written = {};
};

// One --format of the batch tool. Adding a format is one row in the table of
// output_formats.cpp: its name, a one-line description and its writer.
struct OutputFormat {
    const char* name;
    const char* description;
    const char* unit;  // what the writer counts as it goes: "rows" or "pages"
    bool laysOutPages; // measures text with fonts, which needs a GUI application
    // Writes the report into `output`'s device (a file, a pipe or a device;
    // never seek); the caller commits it. Returns a line for standard error
    // ("12 page(s)"), or an empty text.
    QString (*write)(ReportContent& content, output::OutputTarget& output);
};

std::span<const OutputFormat> outputFormats();
// The format named `name` (case ignored), or nullptr.
const OutputFormat* findOutputFormat(const QString& name);
// "csv, json, pdf": the names for messages and help.
QString outputFormatNames();
// Whether a report command line may lay out pages: false only when it names
// its formats (--format F or --format=F, before any "--") and none of them
// does, so that such a run can start without a GUI application.
bool mayLayOutPages(int argc, const char* const* argv);

} // namespace korva::cli
