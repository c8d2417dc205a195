/*
 * Builds the five global field maps from the static tables in campos_boleto and frees them again.
 * A counter shared by both calls makes nested initialize and finalize pairs build once and free
 * once. Column-keyed tables key each entry by its column name. Key-keyed tables key it by JSON
 * field and leave both names empty, which linhaParaJSON reads as "take the column named like the
 * key".
 */
#include "udedados_para_json.h"

#include "campos_boleto.h"

namespace korva::jsonmaps {

ListaCampos* ListaCamposTitulo = nullptr;
ListaCampos* ListaCamposImpressao = nullptr;
ListaCampos* ListaCamposCedente = nullptr;
ListaCampos* ListaCamposConta = nullptr;
ListaCampos* ListaCamposConvenio = nullptr;

namespace {

// Initializations not yet matched by a finalization.
int contador = 0;

ListaCampos* criaLista(const std::vector<CampoComColuna>& campos) {
    auto* lista = new ListaCampos();
    for (const CampoComColuna& c : campos) {
        // An empty column yields an entry with an empty key and an empty dataset column, and
        // linhaParaJSON skips such an entry.
        const QString coluna = QString::fromUtf8(c.coluna);
        lista->AddObject(coluna, std::make_unique<TDeDadosParaJSON>(coluna, QString::fromUtf8(c.campoApi), c.tipo));
    }
    return lista;
}

ListaCampos* criaLista(const std::vector<CampoPorChave>& campos) {
    auto* lista = new ListaCampos();
    for (const CampoPorChave& c : campos)
        lista->AddObject(QString::fromUtf8(c.campoApi),
                         std::make_unique<TDeDadosParaJSON>(QString(), QString(), c.tipo));
    return lista;
}

// Frees every entry, one guard per index so one failure does not stop the
// walk, then clears the variable and frees the list.
void liberaLista(ListaCampos*& lista) {
    if (!lista) return;
    for (int i = 0; i < lista->Count(); ++i) {
        try {
            lista->takeObject(i).reset();
        } catch (...) { // an entry that cannot be freed is left; the walk goes on
        }
    }
    ListaCampos* copia = lista;
    // The global is nulled before the delete, so it never points at a list being freed.
    lista = nullptr;
    delete copia;
}

} // namespace

void InicializaUDeDadosParaJSON() {
    // Post-increment: only the call that finds 0 builds. Init, init, fin, fin moves the counter 1,
    // 2, 1, 0, and only the last fin frees.
    if (contador++ != 0) return;
    ListaCamposTitulo = criaLista(kCamposTitulo);
    ListaCamposImpressao = criaLista(kCamposImpressao);
    ListaCamposCedente = criaLista(kCamposCedente);
    ListaCamposConta = criaLista(kCamposConta);
    ListaCamposConvenio = criaLista(kCamposConvenio);
}

void FinalizaUDeDadosParaJSON() {
    // With the counter already at zero nothing happens, so it never goes negative.
    if (contador == 0 || --contador != 0) return;
    liberaLista(ListaCamposTitulo);
    liberaLista(ListaCamposImpressao);
    liberaLista(ListaCamposCedente);
    liberaLista(ListaCamposConta);
    liberaLista(ListaCamposConvenio);
}

int contadorUDeDadosParaJSON() { return contador; }

} // namespace korva::jsonmaps
