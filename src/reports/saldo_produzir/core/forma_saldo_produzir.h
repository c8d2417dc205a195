#pragma once

#include "platform/db/dialect/translator.h"

#include <QStringList>

namespace korva {

// The balance statement in an equivalent shape that the engines run faster:
// the boxes are told apart and summed by keys (product sequence, receiving
// order, tracked item) and the names are looked up afterwards, once per
// printed line. Same parameters, blocks, columns and rows as the statement
// as written; ties of its order come out by tracked item. The boxes are told
// apart in the order each engine sorts fastest.
const QStringList& formaRelatorioSaldoProduzir(dialect::Target alvo);

// Makes every connection whose database declares the keys the shape rests on
// run the shape in place of the statement as written, with any combination
// of its optional blocks on and off. Idempotent.
void registraFormaRelatorioSaldoProduzir();

} // namespace korva
