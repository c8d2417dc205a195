#pragma once

#include "tde_dados_para_json.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace korva::jsonmaps {

// A string list with an entry attached to each string, unsorted: duplicate
// keys stay in insertion order. The list owns its entries; takeObject hands
// one over (the slot is left empty), so a caller can free them one by one.
class ListaCampos {
public:
    // The string list's add-with-object: the key and the new entry attached.
    void AddObject(const QString& key, std::unique_ptr<TDeDadosParaJSON> entry);

    int Count() const { return static_cast<int>(items_.size()); }
    const QString& Strings(int index) const { return items_.at(static_cast<std::size_t>(index)).first; }
    // The attached entry; nullptr once taken.
    TDeDadosParaJSON* Objects(int index) const { return items_.at(static_cast<std::size_t>(index)).second.get(); }
    std::unique_ptr<TDeDadosParaJSON> takeObject(int index);
    // Index of the first item with that key (compared without case, as the
    // platform's string list does), or -1.
    int IndexOf(const QString& key) const;

private:
    std::vector<std::pair<QString, std::unique_ptr<TDeDadosParaJSON>>> items_;
};

} // namespace korva::jsonmaps
