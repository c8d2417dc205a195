#pragma once

#include "band.h"

namespace korva::report {

// Rows with the same value of the break field, framed by a header and a
// footer band. A break of an outer group also breaks every inner group.
class Group {
public:
    Group(QString name, QString breakField)
        : name_(std::move(name)), breakField_(std::move(breakField)), header_(name_ + QStringLiteral(" header")),
          footer_(name_ + QStringLiteral(" footer")) {}
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    const QString& name() const { return name_; }
    const QString& breakField() const { return breakField_; }
    Band& header() { return header_; }
    Band& footer() { return footer_; }
    const Band& header() const { return header_; }
    const Band& footer() const { return footer_; }

    // Detail rows read in the current instance of the group so far; a footer's
    // before-print handler sees the count of the group that is ending.
    int detailCount() const { return detailCount_; }

    // Used by the generator.
    void startInstance() { detailCount_ = 0; }
    void countDetail() { ++detailCount_; }

private:
    QString name_;
    QString breakField_;
    Band header_;
    Band footer_;
    int detailCount_ = 0;
};

} // namespace korva::report
