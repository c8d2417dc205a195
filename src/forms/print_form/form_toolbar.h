#pragma once

#include "speed_button.h"
#include "toolbar_glyphs.h"

#include <QFrame>
#include <QWidget>

class QHBoxLayout;

namespace korva {

// The toolbar strip every window of the module carries: the white
// Panel_ToolBar, 37 pixels high across the top of its window, holding a
// 5-pixel Panel_TopToolBar, the button bar ToolBar1 (30 high) and the bottom
// line Bevel_Panel. Buttons are laid out left to right in the order they are
// added; hidden ones take no room. The strip follows its window's width, so a
// window keeps its own controls below toolbarHeight().
class FormToolBar final : public QFrame {
    Q_OBJECT
public:
    static constexpr int toolbarHeight() { return 37; }

    // Creates the strip as a child of `window`, named Panel_ToolBar.
    explicit FormToolBar(QWidget* window);

    // A 65 × 26 flat button named `name`; caption and hint are usually set
    // afterwards by the window's translation.
    TSpeedButton* addButton(const QString& name, ToolbarGlyph glyph, const QString& caption = QString(),
                            const QString& hint = QString());
    // A gap after the buttons (ToolButton1 and the like).
    QWidget* addDivider(const QString& name, int width = 8);

    QWidget* Panel_TopToolBar;
    QWidget* ToolBar1;
    QFrame* Bevel_Panel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followWindowWidth();
    QHBoxLayout* buttons_;
};

} // namespace korva
