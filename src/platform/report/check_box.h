#pragma once

#include "element.h"

namespace korva::report {

// A square box, with a check mark when checked. Its caption is a separate label.
class CheckBox final : public Element {
public:
    CheckBox(QString name, MmRect geometry, bool checked = false)
        : Element(std::move(name), geometry), checked_(checked) {}

    bool isChecked() const { return checked_; }
    void setChecked(bool checked) { checked_ = checked; }

    double render(const RenderContext& context, std::vector<Primitive>& out) override;

private:
    bool checked_;
};

} // namespace korva::report
