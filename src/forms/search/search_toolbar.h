#pragma once

#include "forms/print_form/form_toolbar.h"

#include <QString>

class QAbstractButton;
class QBoxLayout;

namespace korva::search {

// The search dialogs' toolbar: the module's toolbar strip (white
// Panel_ToolBar, 37 high, over the top of the window) whose button bar the
// search dialogs have always called ToolBar2.
struct ToolbarStrip {
    FormToolBar* Panel_ToolBar = nullptr;
    QWidget* Panel_TopToolBar = nullptr;
    QWidget* ToolBar2 = nullptr;
    QFrame* Bevel_Panel = nullptr;
};

// The strip over the top of `window`; the window's own controls, in
// `windowLayout`, start below it.
ToolbarStrip buildToolbarStrip(QWidget* window, QBoxLayout* windowLayout);
QAbstractButton* addToolbarButton(ToolbarStrip& strip, const QString& name, ToolbarGlyph glyph, const QString& caption,
                                  int width = 65);
// A divider (ToolButton2) followed by a 1-pixel spacer (Panel2).
void addToolbarDivider(ToolbarStrip& strip);

// The buttons every search dialog has, as they have always looked.
struct OkCancelaButtons {
    QAbstractButton* B_OK = nullptr;
    QAbstractButton* B_Cancela = nullptr;
};
OkCancelaButtons addOkCancelaButtons(ToolbarStrip& strip, int width = 65);
// The search button (B_Localiza), disabled until there is a word to search.
QAbstractButton* addLocalizaButton(ToolbarStrip& strip);
// The table button (B_Tabela), which the search dialogs keep hidden.
QAbstractButton* addTabelaButton(ToolbarStrip& strip);

} // namespace korva::search
