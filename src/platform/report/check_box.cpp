/*
 * Draws a check box as a square with a thin black outline and a white fill, centred in its frame,
 * with two black strokes forming a tick when checked.
 */
#include "check_box.h"

#include <algorithm>

namespace korva::report {

double CheckBox::render(const RenderContext&, std::vector<Primitive>& out) {
    const QRectF frame = unitRect();
    // A square box centred in the frame, whatever the frame's proportions.
    const double side = std::min(frame.width(), frame.height());
    const QRectF box(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side);
    out.push_back(RectItem{box, QColor(Qt::white), QColor(Qt::black), 0.75});
    if (checked_) {
        // Points are fractions of the side: on a 100-unit box, (0.2, 0.55) lies 20 right of and 55
        // below the top-left corner.
        const auto at = [&](double fx, double fy) { return QPointF(box.left() + fx * side, box.top() + fy * side); };
        out.push_back(LineItem{QLineF(at(0.2, 0.55), at(0.42, 0.78)), 1.25, Qt::black});
        out.push_back(LineItem{QLineF(at(0.42, 0.78), at(0.82, 0.22)), 1.25, Qt::black});
    }
    // The band extent is the frame's bottom, not the box's.
    return frame.bottom();
}

} // namespace korva::report
