#pragma once

#include "text_element.h"

namespace korva::report {

class Group;

// The sum of a field over the rows of a group (restarting each time the group
// starts) or, with no group, over the whole report. Null values add nothing.
class SumField final : public TextElement {
public:
    SumField(QString name, MmRect geometry, QString field, FontSpec font, Qt::Alignment alignment = Qt::AlignRight,
             QString format = {}, const Group* resetGroup = nullptr)
        : TextElement(std::move(name), geometry, std::move(font), alignment), field_(std::move(field)),
          key_(field_.toLower()), format_(std::move(format)), resetGroup_(resetGroup) {}

    double value() const { return sum_; }

    double render(const RenderContext& context, std::vector<Primitive>& out) override;
    QStringList fieldNames() const override { return {field_}; }
    void generationStarted() override { sum_ = 0; }
    void groupStarted(const Group& group) override {
        if (&group == resetGroup_) sum_ = 0;
    }
    void rowRead(const RowValues& row) override;

private:
    QString field_;
    QString key_; // the field as the row stores it, looked up once per row
    QString format_;
    const Group* resetGroup_;
    double sum_ = 0;
};

} // namespace korva::report
