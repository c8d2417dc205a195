#pragma once

#include "element.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace korva::report {

// A horizontal strip of the report, printed as a whole. A growing band becomes
// taller when an element (a memo) needs more room than its design height.
class Band {
public:
    explicit Band(QString name, double heightMm = 0) : name_(std::move(name)), heightMm_(heightMm) {}
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    const QString& name() const { return name_; }
    double heightMm() const { return heightMm_; }
    void setHeightMm(double mm) { heightMm_ = mm; }
    bool grows() const { return grows_; }
    void setGrows(bool grows) { grows_ = grows; }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    // Every text of the band prints in one size: the smallest size any of
    // them took (a number too wide for its box prints smaller, see
    // TextElement), which is the largest at which every one fits. A line of
    // totals then never mixes sizes.
    bool oneTextSize() const { return oneTextSize_; }
    void setOneTextSize(bool on) { oneTextSize_ = on; }

    // Fired each time the band is about to print, whether visible or not,
    // before its visibility is looked at: a handler may hide or show it.
    void setBeforePrint(std::function<void()> handler) { beforePrint_ = std::move(handler); }
    void fireBeforePrint() {
        if (beforePrint_) beforePrint_();
    }

    template <class E, class... Args> E& add(Args&&... args) {
        auto element = std::make_unique<E>(std::forward<Args>(args)...);
        E& ref = *element;
        elements_.push_back(std::move(element));
        return ref;
    }
    const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }
    Element* find(const QString& name) const;

private:
    QString name_;
    double heightMm_;
    bool grows_ = false;
    bool visible_ = true;
    bool oneTextSize_ = false;
    std::function<void()> beforePrint_;
    std::vector<std::unique_ptr<Element>> elements_;
};

} // namespace korva::report
