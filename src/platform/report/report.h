#pragma once

#include "band.h"
#include "group.h"

#include "platform/exception.h"

#include <QSizeF>

#include <functional>
#include <memory>
#include <vector>

namespace korva::report {

// Paper and margins, in millimetres.
struct PageSetup {
    double widthMm = 210;
    double heightMm = 297;
    double leftMm = 10;
    double topMm = 10;
    double rightMm = 10;
    double bottomMm = 10;

    QSizeF paperMm() const { return {widthMm, heightMm}; }
    double printableWidthMm() const { return widthMm - leftMm - rightMm; }
};

// A banded report: page header and footer on every page, groups (outermost
// first) around the detail band, and a summary after the last row.
class Report {
public:
    Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    PageSetup& page() { return page_; }
    const PageSetup& page() const { return page_; }
    const QString& documentName() const { return documentName_; }
    void setDocumentName(const QString& name) { documentName_ = name; }

    Band& pageHeader() { return pageHeader_; }
    Band& detail() { return detail_; }
    Band& summary() { return summary_; }
    Band& pageFooter() { return pageFooter_; }

    // Adds a group inside the groups added before it.
    Group& addGroup(QString name, QString breakField);
    const std::vector<std::unique_ptr<Group>>& groups() const { return groups_; }

    // Fired each time a generation starts, before anything is printed.
    void setBeforePrint(std::function<void()> handler) { beforePrint_ = std::move(handler); }
    void fireBeforePrint() {
        if (beforePrint_) beforePrint_();
    }

    // Every band, in printing order.
    std::vector<Band*> bands();
    // The element of that name (without regard to case) anywhere in the report.
    Element* findElement(const QString& name);
    // The same, of a known kind; throws korva::Exception when absent or of another kind.
    template <class E> E& element(const QString& name) {
        if (auto* e = dynamic_cast<E*>(findElement(name))) return *e;
        throw Exception(QStringLiteral("The report has no element \"%1\" of the kind asked for").arg(name));
    }

private:
    PageSetup page_;
    QString documentName_ = QStringLiteral("Report");
    Band pageHeader_;
    Band detail_;
    Band summary_;
    Band pageFooter_;
    std::vector<std::unique_ptr<Group>> groups_;
    std::function<void()> beforePrint_;
};

} // namespace korva::report
