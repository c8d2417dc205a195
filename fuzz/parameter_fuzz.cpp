// libFuzzer target: the parameter lexer never crashes or hangs, and on any
// text the translator accepts, every name the translation binds is one the
// query lists, so no placeholder is ever bound without a value. (The other
// way round is not required: on malformed text the translator may leave out
// a stretch of it, and with it a listed parameter.)
#include "platform/db/dialect/tokenizer.h"
#include "platform/db/dialect/translator.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

using namespace korva::dialect;

namespace {

std::string folded(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::set<std::string> listed;
    for (const std::string& name : parameterNames(text)) listed.insert(folded(name));
    for (Target target : {Target::SQLite, Target::PostgreSQL}) {
        Translation t;
        try {
            t = translate(text, target, Catalog{}); // parameters do not depend on the catalogue
        } catch (const korva::Exception&) { continue; }
        // PostgreSQL takes SET ROLE without the password, which is then bound nowhere.
        if (target == Target::PostgreSQL && t.statements.size() == 1 &&
            t.statements[0].kind == Statement::Kind::Session)
            continue;
        std::set<std::string> bound;
        for (const Statement& st : t.statements)
            for (const Bind& b : st.binds)
                if (!b.literal) bound.insert(folded(b.parameter));
        for (const std::string& n : bound) {
            if (listed.count(n) == 0) {
                std::fprintf(stderr, "bound but not listed: %s\n", n.c_str());
                std::abort();
            }
        }
    }
    return 0;
}
