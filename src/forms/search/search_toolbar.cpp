#include "search_toolbar.h"

namespace korva::search {

ToolbarStrip buildToolbarStrip(QWidget* window) {
    ToolbarStrip s;
    s.Panel_ToolBar = new FormToolBar(window);
    s.Panel_TopToolBar = s.Panel_ToolBar->Panel_TopToolBar;
    s.ToolBar2 = s.Panel_ToolBar->ToolBar1;
    s.ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    s.Bevel_Panel = s.Panel_ToolBar->Bevel_Panel;
    return s;
}

QAbstractButton* addToolbarButton(ToolbarStrip& strip, const QString& name, ToolbarGlyph glyph, const QString& caption,
                                  int width) {
    TSpeedButton* button = strip.Panel_ToolBar->addButton(name, glyph, caption);
    if (width != 65) button->setFixedWidth(width);
    return button;
}

void addToolbarDivider(ToolbarStrip& strip) {
    strip.Panel_ToolBar->addDivider(QStringLiteral("ToolButton2"));
    strip.Panel_ToolBar->addDivider(QStringLiteral("Panel2"), 1);
}

} // namespace korva::search
