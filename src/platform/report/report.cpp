/*
 * Sets up the fixed bands, nests groups and searches all bands for elements.
 */
#include "report.h"

namespace korva::report {

Report::Report()
    : pageHeader_(QStringLiteral("page header")), detail_(QStringLiteral("detail")),
      summary_(QStringLiteral("summary")), pageFooter_(QStringLiteral("page footer")) {}

Group& Report::addGroup(QString name, QString breakField) {
    groups_.push_back(std::make_unique<Group>(std::move(name), std::move(breakField)));
    return *groups_.back();
}

// Headers go outermost first, footers innermost first: with groups A then B, page header, A
// header, B header, detail, B footer, A footer, summary, page footer.
std::vector<Band*> Report::bands() {
    std::vector<Band*> all{&pageHeader_};
    for (auto& g : groups_) all.push_back(&g->header());
    all.push_back(&detail_);
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it) all.push_back(&(*it)->footer());
    all.push_back(&summary_);
    all.push_back(&pageFooter_);
    return all;
}

Element* Report::findElement(const QString& name) {
    // The first band in this order holding the name wins.
    for (Band* band : bands())
        if (Element* e = band->find(name)) return e;
    return nullptr;
}

} // namespace korva::report
