#pragma once

#include <QPoint>
#include <QString>

class QToolButton;
class QWidget;

namespace korva {

// The flat 21 × 21 picture button beside a field that opens a search: a
// magnifying glass, drawn here, that takes no keyboard focus (the field
// keeps it, as with the original flat buttons).
QToolButton* criaBotaoPesquisa(QWidget* parent, const QString& name, QPoint position);

} // namespace korva
