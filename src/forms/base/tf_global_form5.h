#pragma once

#include "forms/print_form/form_toolbar.h"

#include <QDialog>

class QFrame;

namespace korva {

// The look every framework window shares: a white 37-pixel toolbar strip
// (a 5-pixel top strip, the 30-pixel button bar and a bottom line) above the
// window's own area. No behaviour.
class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    FormToolBar* Panel_ToolBar;
    QWidget* Panel_TopToolBar;
    QWidget* ToolBar1;
    QWidget* Panel_Separator_1;
    QFrame* Bevel_Panel;

    // The area below the toolbar, where descendants put their controls.
    QWidget* areaCliente() const { return areaCliente_; }

protected:
    // Appends a flat button (glyph above a bold navy caption) to ToolBar1, after those added before.
    TSpeedButton* adicionaBotao(const QString& name, ToolbarGlyph glyph, const QString& caption, const QString& hint);
    // Appends an 8-pixel divider.
    QWidget* adicionaDivisor(const QString& name);
    // Sets the client size (the whole window below the title bar).
    void setClientSize(int width, int height) { resize(width, height); }
    // Centres the window on its screen the first time it is shown.
    void showEvent(QShowEvent* event) override;

private:
    QWidget* areaCliente_;
    bool centrada_ = false;
};

} // namespace korva
