#pragma once

#include "platform/variant.h"

namespace korva {

// Filter lists: rows of KORVA.CLAUSULA_IN under an integer key, which a
// report statement reads through a subquery. A caller clears the key, adds
// one row per value, then runs its statement on the same connection.

// Deletes the list under `chave`. A key without rows is no error. The list
// belongs to the connection of `database`, which must be the one that then
// runs the report's statement.
void LimpaClausulaIn(int chave, const QString& database = QStringLiteral("Data_Base"));

// Adds one value under `chave`: numbers go to NUMERO, date-times to DATA and
// strings to CARACTER, as text the server converts. Any other kind raises
// "Tipo de dado inválido!" and inserts nothing.
void InsereClausulaIn(int chave, const Variant& valor, const QString& database = QStringLiteral("Data_Base"));

// The column a value of this kind goes to, or an empty text for a rejected kind.
QString colunaClausulaIn(Variant::Kind kind);
// The text a value travels in: integers in decimal, floats in general form
// with the module's decimal separator, currency and date-times in the
// regional form, strings unchanged.
QString textoClausulaIn(const Variant& valor);

} // namespace korva
