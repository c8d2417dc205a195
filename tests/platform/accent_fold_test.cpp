#include "platform/accent_fold.h"

#include <gtest/gtest.h>

using korva::foldAccents;

TEST(AccentFold, LettersLoseTheirAccentsOneCharacterForOne) {
    const struct {
        const char* text;
        const char* folded;
    } cases[] = {
        {"Suína", "Suina"},
        {"LINGUIÇA TOSCANA", "LINGUICA TOSCANA"},
        {"ÁÀÂÃÄ áàâãä", "AAAAA aaaaa"},
        {"ÉÊË éêë ÍÎÏ íîï", "EEE eee III iii"},
        {"ÓÒÔÕÖ óòôõö ÚÙÛÜ úùûü", "OOOOO ooooo UUUU uuuu"},
        {"Ññ Çç Ýý", "Nn Cc Yy"},
        {"ǖ", "u"},             // decomposed twice: ü and a macron, then u and a diaeresis
        {"Øß æ", "Øß æ"},       // no canonical decomposition: kept
        {"e\u0301", "e\u0301"}, // a combining mark on its own stays, so positions hold
        {"7.905.515,000", "7.905.515,000"},
        {"𝐀ção", "𝐀cao"}, // outside the basic plane: kept whole
        {"", ""},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString folded = foldAccents(text);
        EXPECT_EQ(folded, QString::fromUtf8(c.folded)) << c.text;
        EXPECT_EQ(folded.size(), text.size()) << c.text;
    }
}
