#pragma once

#include "element.h"

#include <QImage>

namespace korva::report {

// A picture stretched to its frame without keeping its proportions. An empty
// image prints nothing.
class ImageElement final : public Element {
public:
    ImageElement(QString name, MmRect geometry) : Element(std::move(name), geometry) {}

    const QImage& image() const { return image_; }
    void setImage(const QImage& image) { image_ = image; }

    double render(const RenderContext&, std::vector<Primitive>& out) override {
        if (!image_.isNull()) out.push_back(ImageItem{unitRect(), image_});
        return unitRect().bottom();
    }

private:
    QImage image_;
};

} // namespace korva::report
