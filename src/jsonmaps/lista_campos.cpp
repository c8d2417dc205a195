/*
 * Keeps key and entry pairs in a vector, in insertion order; the indexed accessors use at(), so a
 * bad index throws std::out_of_range.
 */
#include "lista_campos.h"

namespace korva::jsonmaps {

void ListaCampos::AddObject(const QString& key, std::unique_ptr<TDeDadosParaJSON> entry) {
    items_.emplace_back(key, std::move(entry));
}

std::unique_ptr<TDeDadosParaJSON> ListaCampos::takeObject(int index) {
    // Moving the pointer out leaves nullptr in the slot, which Objects then returns.
    return std::move(items_.at(static_cast<std::size_t>(index)).second);
}

int ListaCampos::IndexOf(const QString& key) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].first.compare(key, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

} // namespace korva::jsonmaps
