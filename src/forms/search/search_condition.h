#pragma once

#include <QString>
#include <QStringList>

namespace korva {

// The text of a search dialog's wrapped query. A caller's statement is never
// edited: the dialogs enclose it as a sub-select and keep their search
// condition between two marker comment lines and their sort after the second.
namespace search {

inline const QString kMarcadorWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString kMarcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// How the search word and the column are compared.
enum class CaseMode { Maiuscula, Minuscula, Identico };

// A text as an SQL literal: in single quotes, each single quote doubled. A NUL
// character cannot travel inside statement text (the engine would stop
// reading there), so it becomes U+FFFD: the statement stays whole and the
// search simply finds nothing that holds it.
QString literal(const QString& text);

// The word with each NUL character replaced by U+FFFD, for words that travel
// as bound values: the engine reads a text up to its first NUL, so the rest of
// the word would silently be dropped and the search would find more, not less.
QString withoutNul(const QString& text);

// A column name as a quoted identifier, each double quote inside doubled.
QString quotedName(const QString& name);

// Index of the last line that is a marker line, or -1. Only a whole line
// counts, so a search word that happens to contain a marker's text (inside
// the condition's literal) can never move where the next search or sort edits.
qsizetype lastMarkerLine(const QStringList& lines, const QString& marker);

// Replaces the search condition: removes the WHERE marker and any condition
// after it up to the ORDER BY marker, then puts back the marker and
// `conditionLine` in its place. Lines after the ORDER BY marker stay.
void setCondition(QStringList& lines, const QString& conditionLine);

// Replaces the sort: drops the ORDER BY marker and every line after it, then
// adds the marker and "ORDER BY " with the quoted field name.
void setOrderBy(QStringList& lines, const QString& fieldName);

// "WHERE <column expression> <comparison>" for the case mode: the word is
// folded as the column side is (every letter, accented ones included).
QString conditionLine(const QString& fieldName, const QString& operador, const QString& word, CaseMode mode);

// Most characters a search word may have: more than any text column of the
// host's database holds, and well below the engine's pattern limit.
constexpr int kMaxWordLength = 4000;

} // namespace search

// The comparison of a search: LIKE with a pattern for "Contendo", "Iniciado"
// and "Finalizado", otherwise the relational operator, then the literal of the
// trimmed value and a closing blank. "%" and "_" in the value stay wildcards.
QString Predicado(const QString& operador, const QString& valor);

} // namespace korva
