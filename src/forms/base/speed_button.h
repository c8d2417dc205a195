#pragma once

#include <QToolButton>

namespace korva {

// The framework's toolbar button: flat, 65 x 26, glyph above a bold navy
// caption whose "&" letter is the accelerator, hint shown as a tool tip.
class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    SpeedButton(const QString& name, const QString& caption, const QString& hint, QWidget* parent = nullptr);
};

} // namespace korva
