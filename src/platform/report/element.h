#pragma once

#include "page.h"
#include "render_context.h"
#include "units.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace korva::report {

class Group;

// Something placed on a band, in millimetres from the band's top-left corner.
// Subclasses add what they print. Elements are owned by their band.
class Element {
public:
    Element(QString name, MmRect geometry) : name_(std::move(name)), geometry_(geometry) {}
    virtual ~Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    const QString& name() const { return name_; }
    const MmRect& geometry() const { return geometry_; }
    void setGeometry(const MmRect& geometry) { geometry_ = geometry; }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

    // Appends the primitives of one printing, placed from the band's top-left
    // corner (in layout units), and returns the bottom edge the element reaches.
    virtual double render(const RenderContext& context, std::vector<Primitive>& out) = 0;

    // Fields the element reads from the data, so the generator captures them.
    virtual QStringList fieldNames() const { return {}; }

    // Generation hooks, called on every element of the report:
    virtual void generationStarted() {}                  // a new generation begins
    virtual void groupStarted(const Group& /*group*/) {} // a group instance begins
    virtual void rowRead(const RowValues& /*row*/) {}    // a detail row is about to print

protected:
    QRectF unitRect() const {
        return {mmToUnits(geometry_.left), mmToUnits(geometry_.top), mmToUnits(geometry_.width),
                mmToUnits(geometry_.height)};
    }

private:
    QString name_;
    MmRect geometry_;
    bool visible_ = true;
};

} // namespace korva::report
