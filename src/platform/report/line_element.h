/*
 * A rule element that prints one LineItem along an edge of its box, in its weight and colour.
 */
#pragma once

#include "element.h"

#include <QColor>

namespace korva::report {

// A straight rule: horizontal along the top edge of its box, or vertical
// along its left edge.
class LineElement final : public Element {
public:
    enum class Orientation { Horizontal, Vertical };

    LineElement(QString name, MmRect geometry, Orientation orientation = Orientation::Horizontal,
                double weightPt = 0.75)
        : Element(std::move(name), geometry), orientation_(orientation), weightPt_(weightPt) {}

    double render(const RenderContext&, std::vector<Primitive>& out) override {
        const QRectF r = unitRect();
        // A horizontal rule runs from the box's top-left to its top-right corner, so its height
        // only affects the bottom it reports.
        const QLineF line = orientation_ == Orientation::Horizontal ? QLineF(r.left(), r.top(), r.right(), r.top())
                                                                    : QLineF(r.left(), r.top(), r.left(), r.bottom());
        out.push_back(LineItem{line, weightPt_, color_});
        // The box bottom is returned even for a horizontal rule, so a growing band still reaches
        // the whole box.
        return r.bottom();
    }

private:
    Orientation orientation_;
    // In points, not layout units.
    double weightPt_;
    QColor color_ = Qt::black;
};

} // namespace korva::report
