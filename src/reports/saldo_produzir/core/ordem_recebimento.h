#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace korva {

// The receiving-order check: the order must belong to the company. Gives the
// name of the order's supplier entity, or nothing when there is no such order
// for the company. The order travels as the text the user typed.
const QStringList& textoOrdemRecebimento();
std::optional<QString> nomeFornecedorOrdem(const QString& databaseName, double codigoEmpresa, const QString& ordem);

// True for a text that can name a receiving order: a whole number within the
// 64-bit order numbers, which both engines compare alike with the order
// column. Letters, signs, decimals and blanks are not numbers of an order.
bool textoNumeroOrdem(const QString& texto);

} // namespace korva
