#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <string>
#include <vector>

namespace korva::schema::test {

// A statement of the module as the embedded engine runs it: the module's own
// text (its lines as a query holds them) translated with the host's catalog,
// its values bound by parameter name.
class ModuleStatement {
public:
    explicit ModuleStatement(const QString& text);
    explicit ModuleStatement(const QStringList& lines);

    const QString& sql() const { return sql_; }
    // The values for ?1..?N, taken from `byName` (names in lower case); a
    // parameter without a value fails the test and binds NULL.
    QVariantList values(const QVariantMap& byName) const;

private:
    QString sql_;
    std::vector<std::string> parameters_;
};

// The report's balance statement with its optional blocks (document type and
// number, receiving order) switched on (as the report holds it) or off (as a
// run without those filters sends it).
ModuleStatement balanceStatement(bool blocks);
// Its values for company 1 from `firstDay` to `lastDay` (the base date too),
// without product or SIF lists; days as "YYYY-MM-DD".
QVariantMap balanceValues(const QString& firstDay, const QString& lastDay);
ModuleStatement companySelector();

} // namespace korva::schema::test
