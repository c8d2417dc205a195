// Filter lists: which kinds go to which column, the text a value travels in,
// and what the server stores from it, on both engines.
#include "host_database_fixture.h"

#include "library/clausula_in.h"
#include "platform/exception.h"
#include "platform/format_settings.h"

#include <gtest/gtest.h>

#include <functional>

using namespace korva;

namespace {

// The module's settings with "," as decimal separator, as on a Brazilian desktop.
FormatSettings virgula() {
    // Only the two separators differ from the defaults, so every text in the accepted-kinds table
    // below carries "," as its decimal mark (0,25; 1,5), while `linhas` reads the same numbers
    // back with "." because QString::number ignores these settings.
    FormatSettings fs;
    fs.decimalSeparator = u',';
    fs.thousandSeparator = u'.';
    return fs;
}

// Both values fall on the same day. The midnight one is bound as a date alone ("28/06/2024"), and
// the other keeps its time ("28/06/2024 13:45:10").
const DateTime kMeiaNoite = DateTime::fromDate(2024, 6, 28);
const DateTime kTarde = DateTime::fromParts(2024, 6, 28, 13, 45, 10);

// Runs once per engine through KORVA_ON_BOTH_ENGINES, with `db` and the comma format settings in
// force for the whole of each test.
class ClausulaInTest : public test::BothEnginesTest {
protected:
    // The row under `chave` as "NUMERO|DATA|CARACTER" (null as empty).
    QStringList linhas(int chave) {
        // Formats a number with 'g' at 15 digits, so 1234 reads "1234" and 12.3456 reads "12.3456"
        // with no trailing zeros. A null number or date becomes an empty part, so a number row
        // reads like "1001||".
        db::Query q;
        q.setText(
            QStringLiteral("select numero, data, caracter from KORVA.CLAUSULA_IN where chave = :c order by numero"));
        q.paramByName(QStringLiteral("c")).setAsInteger(chave);
        q.open();
        QStringList out;
        for (; !q.eof(); q.next()) {
            out << QStringLiteral("%1|%2|%3")
                       .arg(q.field(0).isNull() ? QString() : QString::number(q.field(0).asFloat(), 'g', 15),
                            q.field(1).isNull() ? QString() : q.field(1).asDateTime().toIso(), q.field(2).asString());
        }
        return out;
    }

    // Held as a member, so the comma settings are in place before any test body binds a value.
    ScopedFormatSettings formato{virgula(), virgula()};
};

// `valor` is a factory rather than a stored Variant. Each case calls it twice, once for
// `textoClausulaIn` and once for `InsereClausulaIn`, and each call builds a fresh value.
struct Aceito {
    const char* nome;
    std::function<Variant()> valor;
    const char* texto; // the text bound, under "," and dd/mm/yyyy
    const char* linha; // the stored row, NUMERO|DATA|CARACTER
};

TEST_P(ClausulaInTest, AcceptedKindsGoToTheirColumnAsText) {
    // Numeric kinds land in NUMERO, dates in DATA and both string kinds in CARACTER. For example,
    // Double 1.5 is bound as "1,5" and reads back as "1.5||".
    const Aceito casos[] = {
        {"SmallInt", [] { return Variant::fromSmallInt(-12); }, "-12", "-12||"},
        {"Integer", [] { return Variant::fromInteger(1001); }, "1001", "1001||"},
        {"Byte", [] { return Variant::fromByte(200); }, "200", "200||"},
        {"Single", [] { return Variant::fromSingle(0.25f); }, "0,25", "0.25||"},
        {"Double", [] { return Variant::fromDouble(1234); }, "1234", "1234||"},
        {"Double fraction", [] { return Variant::fromDouble(1.5); }, "1,5", "1.5||"},
        {"Currency", [] { return Variant::fromCurrency(12.3456); }, "12,3456", "12.3456||"},
        {"Date midnight", [] { return Variant::fromDateTime(kMeiaNoite); }, "28/06/2024", "|2024-06-28 00:00:00|"},
        {"Date with time", [] { return Variant::fromDateTime(kTarde); }, "28/06/2024 13:45:10",
         "|2024-06-28 13:45:10|"},
        {"String", [] { return Variant::fromString(QStringLiteral("abc")); }, "abc", "||abc"},
        {"UString", [] { return Variant::fromUString(QStringLiteral("São Paulo")); }, "São Paulo", "||São Paulo"},
    };
    // Pre-incremented before each insert, so the eleven cases use keys 101 to 111. Each `linhas`
    // call then sees only the single row of its own case.
    int chave = 100;
    for (const Aceito& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(textoClausulaIn(c.valor()), QString::fromUtf8(c.texto));
        InsereClausulaIn(++chave, c.valor());
        EXPECT_EQ(linhas(chave), QStringList{QString::fromUtf8(c.linha)});
    }
}

TEST_P(ClausulaInTest, RejectedKindsRaiseAndInsertNothing) {
    // Each of these kinds maps to no column, and inserting it throws the same message.
    const std::pair<const char*, std::function<Variant()>> casos[] = {
        {"Empty", [] { return Variant(); }},
        {"Null", [] { return Variant::null(); }},
        {"OleStr", [] { return Variant::fromOleStr(QStringLiteral("1")); }},
        {"Boolean", [] { return Variant::fromBool(true); }},
        {"ShortInt", [] { return Variant::fromShortInt(1); }},
        {"Word", [] { return Variant::fromWord(1); }},
        {"LongWord", [] { return Variant::fromLongWord(1); }},
        {"Int64", [] { return Variant::fromInt64(1); }},
        {"UInt64", [] { return Variant::fromUInt64(1); }},
        {"Error", [] { return Variant::fromError(1); }},
        {"Dispatch", [] { return Variant::fromObject(Variant::Kind::Dispatch); }},
        {"Unknown", [] { return Variant::fromObject(Variant::Kind::Unknown); }},
        {"Array", [] { return Variant::fromArray({Variant::fromInteger(1)}); }},
        {"ByRef", [] { return Variant::byRef(std::make_shared<Variant>(Variant::fromInteger(1))); }},
    };
    // Every case inserts under key 7 and every insert throws. The final count of 0 over the whole
    // table shows that no rejected value left a row behind.
    for (const auto& [nome, valor] : casos) {
        SCOPED_TRACE(nome);
        EXPECT_TRUE(colunaClausulaIn(valor().kind()).isEmpty());
        try {
            InsereClausulaIn(7, valor());
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) { EXPECT_EQ(e.message(), QStringLiteral("Tipo de dado inválido!")); }
    }
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from KORVA.CLAUSULA_IN")), QStringLiteral("0"));
}

// Clearing key 1 while it has no rows must not throw. Two identical inserts then give two rows,
// and clearing key 1 leaves key 2's row in place.
TEST_P(ClausulaInTest, ClearingRemovesOneKeyOnlyAndAnEmptyKeyIsNoError) {
    EXPECT_NO_THROW(LimpaClausulaIn(1));
    InsereClausulaIn(1, Variant::fromDouble(10));
    InsereClausulaIn(1, Variant::fromDouble(10)); // a value given twice is stored twice
    InsereClausulaIn(2, Variant::fromDouble(20));
    EXPECT_EQ(linhas(1), (QStringList{QStringLiteral("10||"), QStringLiteral("10||")}));
    LimpaClausulaIn(1);
    EXPECT_TRUE(linhas(1).isEmpty());
    EXPECT_EQ(linhas(2), QStringList{QStringLiteral("20||")});
}

// Instantiates the parameterized suite so that each TEST_P above runs on both engines.
KORVA_ON_BOTH_ENGINES(ClausulaInTest);

} // namespace
