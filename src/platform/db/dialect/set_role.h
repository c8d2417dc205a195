#pragma once

#include "token_stream.h"
#include "translator.h"

#include <string>

namespace korva::dialect {

// SET ROLE role [IDENTIFIED BY password]. SQLite: SELECT <roleFunction>(?1, ?2)
// with the role and the password as literal binds (a :parameter password is
// bound by name), refused when the database has no role function;
// PostgreSQL: SET ROLE "role", the password dropped. The password never
// appears in the SQL text or in an error message.
Statement translateSetRole(const TokenStream& ts, Target target, const std::string& roleFunction);

} // namespace korva::dialect
