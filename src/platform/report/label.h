/*
 * A caption element whose text comes from its own member rather than the data, so it reads no
 * fields.
 */
#pragma once

#include "text_element.h"

namespace korva::report {

// A fixed caption; a before-print handler may change it.
class Label final : public TextElement {
public:
    Label(QString name, MmRect geometry, QString caption, FontSpec font, Qt::Alignment alignment = Qt::AlignLeft)
        : TextElement(std::move(name), geometry, std::move(font), alignment), caption_(std::move(caption)) {}

    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption) { caption_ = caption; }

    double render(const RenderContext& context, std::vector<Primitive>& out) override {
        // Prints through TextElement's shared emitLine and returns the bottom edge emitLine
        // reports.
        return emitLine(context, caption_, false, out);
    }

private:
    QString caption_;
};

} // namespace korva::report
