#pragma once

#include "forms/print_form/form_toolbar.h"

#include <QString>

class QAbstractButton;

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

ToolbarStrip buildToolbarStrip(QWidget* window);
QAbstractButton* addToolbarButton(ToolbarStrip& strip, const QString& name, ToolbarGlyph glyph, const QString& caption,
                                  int width = 65);
// A divider (ToolButton2) followed by a 1-pixel spacer (Panel2).
void addToolbarDivider(ToolbarStrip& strip);

} // namespace korva::search
