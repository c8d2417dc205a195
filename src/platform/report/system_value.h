#pragma once

#include "text_element.h"

#include "platform/format_settings.h"

namespace korva::report {

// A value the engine supplies: the moment the generation started (formatted
// with korva::formatDateTime letters) or the number of the page being generated.
class SystemValue final : public TextElement {
public:
    enum class Kind { DateTime, PageNumber };

    SystemValue(QString name, MmRect geometry, Kind kind, FontSpec font, Qt::Alignment alignment = Qt::AlignLeft,
                QString format = {})
        : TextElement(std::move(name), geometry, std::move(font), alignment), kind_(kind), format_(std::move(format)) {}

    double render(const RenderContext& context, std::vector<Primitive>& out) override {
        const QString text = kind_ == Kind::PageNumber
                                 ? QString::number(context.pageNumber)
                                 : (format_.isEmpty() ? dateTimeToStr(context.printTime, context.formats)
                                                      : formatDateTime(format_, context.printTime, context.formats));
        return emitLine(context, text, false, out);
    }

private:
    Kind kind_;
    QString format_;
};

} // namespace korva::report
