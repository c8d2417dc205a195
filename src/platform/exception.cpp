/*
 * Builds each exception's UTF-8 copy once, at construction; Abort throws the silent EAbort.
 */
#include "exception.h"

namespace korva {

Exception::Exception(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}

EAbort::EAbort() : Exception(QStringLiteral("Operation aborted")) {}

void Abort() { throw EAbort(); }

} // namespace korva
