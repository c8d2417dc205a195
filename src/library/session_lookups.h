#pragma once

#include "platform/date_time.h"
#include "platform/variant.h"

#include <QImage>
#include <QString>

#include <optional>

namespace korva {

// Small questions to the database session, one statement each on Data_Base.

// The company's name in capitals (only a-z are raised), "<Todas>" for a code
// of zero or less without asking the database, "" when there is no such company.
QString NomeEmpresa(double empresa);

// The current company's logo, or nothing: no row, no logo, a server error or
// bytes that are not an image all give nothing, silently.
std::optional<QImage> LogotipoEmpresa();
// The same for the company `empresa`, whichever company the session is on.
std::optional<QImage> LogotipoEmpresa(double empresa);

// The database user of the session.
QString UsuarioBanco();

// The session's current company as a 32-bit integer (0 when none is set).
Variant EmpresaPadrao();

// The server's clock.
DateTime DataHoraServidor();

// Raises only the letters a to z, as the original conversion does.
QString maiusculasAscii(const QString& texto);

} // namespace korva
