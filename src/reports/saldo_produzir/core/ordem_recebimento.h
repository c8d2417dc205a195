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

} // namespace korva
