#pragma once

#include "schema/host_session.h"

#include <QString>

#include <sqlite3.h>

// The pieces prepareConnection puts together; each file registers one group
// of the host's routines as native functions of the connection.
namespace korva::schema::sqlite {

// The PKG_KORVA pair, PERMISSAO_EMPRESA, SET_NLS_PARAMETERS.
void registerSessionRoutines(sqlite3* db, HostSession* session);
// korva_set_role(role, password).
void registerRoleRoutine(sqlite3* db, HostSession* session);
// korva__pkg_erro__mensagem_erro(text).
void registerErrorMessageRoutine(sqlite3* db);
// grava_inconsistencia and zera_inconsistencia of PKG_INCONSISTENCIA_CONTABIL.
void registerInconsistencyRoutines(sqlite3* db, HostSession* session);
// upper(x) and lower(x) folding every letter, accented ones included.
void registerCaseFoldingRoutines(sqlite3* db);
// temp.clausula_in and the text conversions its insert trigger uses.
void createClausulaIn(sqlite3* db);
// temp.korva_session, the host's session-parameter rows of this connection.
void createKorvaSession(sqlite3* db);

using ScalarFunction = void (*)(sqlite3_context*, int, sqlite3_value**);
// Registers one function for UTF-8 with `flags` added; throws when refused.
void registerFunction(sqlite3* db, const char* name, int argc, int flags, void* userData, ScalarFunction function);

// The value as text (numbers in SQLite's own text form); null gives a null QString.
QString valueText(sqlite3_value* value);
void resultText(sqlite3_context* context, const QString& text);
void resultError(sqlite3_context* context, const QString& message);

} // namespace korva::schema::sqlite
