#include "speed_button.h"

namespace korva {

SpeedButton::SpeedButton(const QString& name, const QString& caption, const QString& hint, QWidget* parent)
    : QToolButton(parent) {
    setObjectName(name);
    setText(caption); // the "&" letter becomes the Alt accelerator
    setToolTip(hint);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setFixedSize(65, 26);
    setFocusPolicy(Qt::NoFocus); // a speed button never takes the focus from the field being edited
    QFont f(QStringLiteral("MS Sans Serif"), 8);
    f.setBold(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    setPalette(p);
}

} // namespace korva
