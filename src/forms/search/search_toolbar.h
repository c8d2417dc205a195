#pragma once

#include <QString>

class QFrame;
class QHBoxLayout;
class QToolButton;
class QWidget;

namespace korva::search {

// The framework's toolbar strip for the search dialogs: a white
// Panel_ToolBar 37 pixels high with a 5-pixel Panel_TopToolBar, the button
// bar ToolBar2 and the bottom line Bevel_Panel. Buttons are flat, 65 wide,
// with a bold navy caption carrying an accelerator.
struct ToolbarStrip {
    QWidget* Panel_ToolBar = nullptr;
    QWidget* Panel_TopToolBar = nullptr;
    QWidget* ToolBar2 = nullptr;
    QFrame* Bevel_Panel = nullptr;
    QHBoxLayout* bar = nullptr;
};

ToolbarStrip buildToolbarStrip(QWidget* window);
QToolButton* addToolbarButton(ToolbarStrip& strip, const QString& name, const QString& caption, int width = 65);
// A divider (ToolButton2) followed by a 1-pixel spacer (Panel2).
void addToolbarDivider(ToolbarStrip& strip);
// Ends the bar: the buttons stay at the left.
void finishToolbar(ToolbarStrip& strip);

} // namespace korva::search
