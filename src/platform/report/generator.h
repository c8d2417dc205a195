#pragma once

#include "data_source.h"
#include "page_sink.h"
#include "report.h"

#include "platform/date_time.h"
#include "platform/format_settings.h"

#include <optional>

namespace korva::report {

struct GenerationOptions {
    std::optional<korva::DateTime> printTime; // default: the local clock's now
    const FormatSettings* formats = nullptr;  // default: the module's settings
};

// Generates `report` in one pass over `data` from its first row: fires the
// report's before-print handler, prints group headers and footers at each
// break, grows bands for memos, starts a new page (with page header and
// footer) when a band does not fit, and hands each finished page to `sink`,
// keeping none. Calls sink.finish() at the end and returns the page count.
// A band taller than a whole page is printed on a fresh page and overflows it.
// Exceptions from the data, the handlers or the sink propagate; finish() is
// then not called, so file sinks discard their partial output.
int generate(Report& report, DataSource& data, PageSink& sink, const GenerationOptions& options = {});

} // namespace korva::report
