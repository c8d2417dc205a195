#pragma once

#include "font_cache.h"
#include "row_values.h"

#include "platform/date_time.h"
#include "platform/format_settings.h"

namespace korva::report {

// What an element may read while its band is laid out.
struct RenderContext {
    const RowValues& row;      // the row the band prints for
    int pageNumber;            // the page being generated, from 1
    korva::DateTime printTime; // one moment for the whole generation
    const FormatSettings& formats;
    FontCache& fonts;
};

} // namespace korva::report
