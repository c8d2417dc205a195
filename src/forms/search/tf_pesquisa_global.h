#pragma once

#include "wrapped_search_dialog.h"

#include "platform/variant.h"

#include <vector>

class QLabel;
class QRadioButton;
class QAbstractButton;

namespace korva {

// The look-up in which the caller writes the whole query with a parameter
// named WordSearch and the dialog only gives that parameter its value: the
// search word travels as a bound value, never as statement text. Titles
// sort by OrdenaPorTitulo (a second click on the same title sorts descending).
// Toolbar, grid, menus and keys are the shared search dialog's; the search
// panel (search mode and word) is this dialog's own.
class TF_PesquisaGlobal : public WrappedSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;  // Conteúdo
    QRadioButton* RadioButton2 = nullptr;  // Iniciado por
    QRadioButton* RadioButton3 = nullptr;  // Finalizado por
    QAbstractButton* B_Pesquisa = nullptr; // the search button, in the search panel
    QAction* Pesquisar2 = nullptr;         // PopupMenu2's item (Localizar1 of the shared code)

    // Set by the caller before Open; kept between uses.
    int ResultField = 1;
    bool WordSearch = true;
    QWidget* TableForm = nullptr; // kept for callers; the dialog does not use it

    // The caller closes Query, sets its text (with :WordSearch where a search
    // applies), ResultField and WordSearch, then calls Open: the value of
    // column ResultField of the chosen row, or Null.
    db::Query& Query() { return query(); }
    Variant Open();
    // Column `index` (1-based) of the row chosen by the last OK.
    Variant GetResults(int index) const;

    // Gives WordSearch the word as the search mode says and reopens the query.
    void B_LocalizaClick() override;
    void B_PesquisaClick() { B_LocalizaClick(); }
    void Pesquisar2Click() { Localizar1Click(); }
    void DBGrid1TitleClick(int column) override;

protected:
    void FormShow() override;

private:
    // Panel1: the search mode, the word and B_Pesquisa.
    void buildModePanel();
    void setWordParameter();

    std::vector<Variant> Results;
};

} // namespace korva
