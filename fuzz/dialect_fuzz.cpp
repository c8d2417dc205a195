// libFuzzer target: any bytes given to the translator end in a translation or
// a TranslationError, never in a crash, a hang or an out-of-bounds read.
// Also checks that a SET ROLE password never reaches the SQL text.
#include "platform/db/dialect/translator.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace korva::dialect;

namespace {
// A catalog shaped like a host database's: schemas, packages, routines, a
// session-private table with a converted column, one whose rows the client
// keeps and a role routine, so every name path of the rewriter is reachable.
const Catalog catalog{
    {"korva", "korva_fis", "korva_ven"},
    {"korva.pkg_korva", "korva_fis.pkg_inconsistencia_contabil"},
    {"korva.permissao_empresa", "korva.set_nls_parameters"},
    {"korva.clausula_in", "korva.korva_session"},
    "korva_set_role",
    {{"korva.clausula_in.numero", "korva.texto_numero"}, {"korva.korva_session.n_value", "korva.texto_numero"}},
    {{"korva.korva_session",
      {{"name", "varchar", true}, {"n_value", "double precision", false}, {"c_value", "varchar", false}}}},
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (Target target : {Target::SQLite, Target::PostgreSQL}) {
        try {
            Translation t = translate(text, target, catalog);
            for (const Statement& st : t.statements)
                for (const Bind& b : st.binds)
                    if (st.kind == Statement::Kind::Session && &b != &st.binds.front() && b.literal &&
                        b.literal->size() >= 3 && st.sql.find(*b.literal) != std::string::npos)
                        std::abort();
        } catch (const TranslationError&) {
        } catch (const korva::Exception&) {}
    }
    return 0;
}
