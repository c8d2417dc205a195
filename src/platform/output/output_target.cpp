/*
 * Builds the OutputError message, quoting every name except the literal "standard output".
 */
#include "output_target.h"

namespace korva::output {

void OutputTarget::fail(const QString& reason) const {
    const QString shown = name_ == QLatin1String("standard output") ? name_ : u'\'' + name_ + u'\'';
    throw OutputError(QStringLiteral("Cannot write to %1: %2").arg(shown, reason), reason);
}

} // namespace korva::output
