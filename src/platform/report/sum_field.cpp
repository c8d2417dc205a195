/*
 * Accumulates a field over rows and prints the total in the element's format.
 */
#include "sum_field.h"

#include "display_format.h"

namespace korva::report {

void SumField::rowRead(const RowValues& row) {
    const korva::Variant value = row.value(key_);
    // Null and empty values add nothing; others convert with the module's format settings, not the
    // context's.
    if (!value.isNull() && !value.isEmpty()) sum_ += value.toFloat(moduleFormatSettings());
}

double SumField::render(const RenderContext& context, std::vector<Primitive>& out) {
    return emitLine(context, formatValue(korva::Variant::fromDouble(sum_), format_, context.formats), false, out);
}

} // namespace korva::report
