#pragma once

#include <QString>
#include <QStringList>

namespace korva {

namespace db {
class Query;
}

// Replaces every occurrence of `procura` by `substitui`, left to right,
// without overlapping and without searching a replacement again. An empty
// `procura` matches nowhere.
QString SubstituiTodos(const QString& texto, const QString& procura, const QString& substitui);

// Switches the named optional blocks of the query's text on (`Ativar`) or
// off. On, a block is live SQL between the comments /*N(I)*/ and /*N(F)*/;
// off, the whole block is one comment from /*N(R) to N(R)*/ with every colon
// doubled, so its parameters leave the query. The text is always written
// back, which closes the query and rebuilds its parameters.
void AlternaBlocosSQL(db::Query& query, const QStringList& blocos, bool Ativar);

// The same switch on a text (lines joined with CR LF), for callers and tests
// that hold the statement as text.
QString alternaBlocosTexto(const QString& texto, const QStringList& blocos, bool ativar);

} // namespace korva
