#pragma once

#include <QPoint>
#include <QString>

class QToolButton;
class QWidget;

namespace korva {

// The flat 21 × 21 picture button beside a field that opens a search: a
// magnifying glass, drawn here. Tab reaches it (Space presses it); a click
// leaves the focus where it was, as with the original flat buttons.
QToolButton* criaBotaoPesquisa(QWidget* parent, const QString& name, QPoint position);

} // namespace korva
