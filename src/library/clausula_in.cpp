/*
 * Keeps rows of KORVA.CLAUSULA_IN under an integer CHAVE: LimpaClausulaIn deletes every row of a
 * key, and InsereClausulaIn adds one value. The insert picks the column from the value's kind and
 * always binds the value as text. Each call runs its own query on the database it is given.
 */
#include "clausula_in.h"

#include "platform/db/query.h"
#include "platform/exception.h"
#include "platform/format_settings.h"

namespace korva {

void LimpaClausulaIn(int chave, const QString& database) {
    db::Query q(database);
    q.setText(QStringLiteral("DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave"));
    q.paramByName(QStringLiteral("Chave")).setAsInteger(chave);
    q.execSQL();
}

// Returns the column that finishes the insert's column list, including the closing parenthesis:
// numeric kinds go to NUMERO, Date to DATA, strings to CARACTER. Any other kind returns empty.
QString colunaClausulaIn(Variant::Kind kind) {
    using K = Variant::Kind;
    switch (kind) {
    case K::SmallInt:
    case K::Integer:
    case K::Byte:
    case K::Single:
    case K::Double:
    case K::Currency: return QStringLiteral("NUMERO ) ");
    case K::Date: return QStringLiteral("DATA )");
    case K::String:
    case K::UString: return QStringLiteral("CARACTER ) ");
    default: return {};
    }
}

QString textoClausulaIn(const Variant& valor) {
    using K = Variant::Kind;
    // Currency and Date values are written with the regional settings; every other kind uses the
    // module settings.
    if (valor.kind() == K::Currency || valor.kind() == K::Date) return valor.toText(regionalFormatSettings());
    return valor.toText(moduleFormatSettings());
}

void InsereClausulaIn(int chave, const Variant& valor, const QString& database) {
    const Variant& dados = valor;
    const QString coluna = colunaClausulaIn(dados.kind());
    // An unsupported kind fails here, before any query is created.
    if (coluna.isEmpty()) throw Exception(QStringLiteral("Tipo de dado inválido!"));
    db::Query q(database);
    q.setSql({QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , "), coluna,
              QStringLiteral("VALUES ( :CHAVE , :DADOS )")});
    q.paramByName(QStringLiteral("CHAVE")).setAsInteger(chave);
    // The value is bound as a string whatever its kind, so the column named above must accept it
    // as text.
    q.paramByName(QStringLiteral("DADOS")).setAsString(textoClausulaIn(dados));
    q.execSQL();
}

} // namespace korva
