#pragma once

#include "text_element.h"

#include <optional>

namespace korva::report {

// The value of one field of the row, formatted. Options:
// - suppressRepeats: print only when the value differs from the row before;
//   the memory is cleared when a group starts, so a new group always shows it.
// - multiLine: a memo that wraps at the element's width and grows its band.
class DataText final : public TextElement {
public:
    DataText(QString name, MmRect geometry, QString field, FontSpec font, Qt::Alignment alignment = Qt::AlignLeft,
             QString format = {})
        : TextElement(std::move(name), geometry, std::move(font), alignment), field_(std::move(field)),
          key_(field_.toLower()), format_(std::move(format)) {}

    const QString& field() const { return field_; }
    void setSuppressRepeats(bool on) { suppressRepeats_ = on; }
    void setMultiLine(bool on) { multiLine_ = on; }
    bool isMultiLine() const { return multiLine_; }

    double render(const RenderContext& context, std::vector<Primitive>& out) override;
    QStringList fieldNames() const override { return {field_}; }
    void generationStarted() override { previous_.reset(); }
    void groupStarted(const Group&) override { previous_.reset(); }

private:
    QString field_;
    QString key_; // the field as the row stores it, looked up once per row
    QString format_;
    bool suppressRepeats_ = false;
    bool multiLine_ = false;
    std::optional<korva::Variant> previous_;
};

} // namespace korva::report
