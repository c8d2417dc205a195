/*
 * A rectangle element whose render adds one RectItem with its fill, outline and outline weight,
 * and returns the rectangle's bottom edge.
 */
#pragma once

#include "element.h"

#include <QColor>

#include <optional>

namespace korva::report {

// A rectangle with an optional fill and an optional outline.
class Shape final : public Element {
public:
    // The outline defaults to black at 0.75 pt; passing no outline gives a rectangle without a
    // border.
    Shape(QString name, MmRect geometry, std::optional<QColor> fill, std::optional<QColor> outline = QColor(Qt::black),
          double outlineWeightPt = 0.75)
        : Element(std::move(name), geometry), fill_(fill), outline_(outline), weightPt_(outlineWeightPt) {}

    double render(const RenderContext&, std::vector<Primitive>& out) override {
        out.push_back(RectItem{unitRect(), fill_, outline_, weightPt_});
        return unitRect().bottom();
    }

private:
    std::optional<QColor> fill_;
    std::optional<QColor> outline_;
    double weightPt_;
};

} // namespace korva::report
