/*
 * Builds the search dialogs' toolbar from the module's FormToolBar. buildToolbarStrip lays the
 * strip over the window and exposes its parts. The add functions append buttons and dividers to
 * the strip in call order.
 */
#include "search_toolbar.h"

#include <QBoxLayout>

namespace korva::search {

ToolbarStrip buildToolbarStrip(QWidget* window, QBoxLayout* windowLayout) {
    ToolbarStrip s;
    s.Panel_ToolBar = new FormToolBar(window);
    s.Panel_TopToolBar = s.Panel_ToolBar->Panel_TopToolBar;
    s.ToolBar2 = s.Panel_ToolBar->ToolBar1;
    // Renamed so that lookups by object name find the button bar as ToolBar2.
    s.ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    s.Bevel_Panel = s.Panel_ToolBar->Bevel_Panel;
    // The strip is a child of the window but not part of the layout. The top margin keeps the
    // window's controls from lying under it.
    windowLayout->setContentsMargins(0, FormToolBar::toolbarHeight(), 0, 0); // the strip lies over the top
    return s;
}

QAbstractButton* addToolbarButton(ToolbarStrip& strip, const QString& name, ToolbarGlyph glyph, const QString& caption,
                                  int width) {
    TSpeedButton* button = strip.Panel_ToolBar->addButton(name, glyph, caption);
    // Only a width other than 65 is fixed; at 65 the button keeps the width addButton gave it.
    if (width != 65) button->setFixedWidth(width);
    return button;
}

void addToolbarDivider(ToolbarStrip& strip) {
    strip.Panel_ToolBar->addDivider(QStringLiteral("ToolButton2"));
    // The divider comes first, then the 1-pixel spacer.
    strip.Panel_ToolBar->addDivider(QStringLiteral("Panel2"), 1);
}

OkCancelaButtons addOkCancelaButtons(ToolbarStrip& strip, int width) {
    OkCancelaButtons buttons;
    // OK is added before Cancela, so it comes first on the bar; both get the same width.
    buttons.B_OK = addToolbarButton(strip, QStringLiteral("B_OK"), ToolbarGlyph::OK, QStringLiteral("&OK"), width);
    buttons.B_Cancela =
        addToolbarButton(strip, QStringLiteral("B_Cancela"), ToolbarGlyph::Cancela, QStringLiteral("&Cancela"), width);
    return buttons;
}

QAbstractButton* addLocalizaButton(ToolbarStrip& strip) {
    QAbstractButton* button =
        addToolbarButton(strip, QStringLiteral("B_Localiza"), ToolbarGlyph::Localiza, QStringLiteral("&Localizar"));
    button->setToolTip(QStringLiteral("Localiza um registro"));
    button->setEnabled(false);
    return button;
}

QAbstractButton* addTabelaButton(ToolbarStrip& strip) {
    QAbstractButton* button =
        addToolbarButton(strip, QStringLiteral("B_Tabela"), ToolbarGlyph::Configura, QStringLiteral("&Tabela"));
    // Created and then hidden, so B_Tabela exists as a member but is never shown.
    button->hide();
    return button;
}

} // namespace korva::search
