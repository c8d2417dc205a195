/*
 * Tests StringList, a list of text lines read as NAME=VALUE pairs. Names are matched without
 * regard to case, and a value is everything after the first "=". text() ends each line with CRLF,
 * and fromText reads that back into an equal list; fromText splits lines on CRLF, LF or CR.
 */
#include "platform/string_list.h"

#include <gtest/gtest.h>

using korva::StringList;

TEST(StringList, ValueKeepsEverythingAfterTheFirstEquals) {
    const StringList list = StringList::fromText(QStringLiteral("SERVER NAME=orcl\r\nCONNECT=a=b;c=d\r\n"));
    ASSERT_EQ(list.count(), 2);
    // "a=b;c=d" keeps its own "=" signs, because only the first one separates name from value.
    EXPECT_EQ(list.value(QStringLiteral("connect")), QStringLiteral("a=b;c=d"));
    EXPECT_EQ(list.value(QStringLiteral("Server Name")), QStringLiteral("orcl"));
    EXPECT_FALSE(list.find(QStringLiteral("LANGUAGE")).has_value());
}

TEST(StringList, TextEndsEveryLineWithCrLf) {
    StringList list;
    list.append(QStringLiteral("ROWSET SIZE=50"));
    list.append(QStringLiteral("LANGUAGE=3"));
    EXPECT_EQ(list.text(), QStringLiteral("ROWSET SIZE=50\r\nLANGUAGE=3\r\n"));
    EXPECT_EQ(StringList::fromText(list.text()), list);
}

TEST(StringList, SetTextAcceptsAnyLineBreak) {
    const StringList list = StringList::fromText(QStringLiteral("A=1\nB=2\rC=3"));
    EXPECT_EQ(list.lines(), (QStringList{"A=1", "B=2", "C=3"}));
}

TEST(StringList, SetValueReplacesTheFirstMatchAndEmptyRemoves) {
    StringList list = StringList::fromText(QStringLiteral("language=1\r\nX=2\r\n"));
    list.setValue(QStringLiteral("LANGUAGE"), QStringLiteral("3"));
    // The replaced line takes the name as passed to setValue, LANGUAGE, not the lower-case
    // spelling it had before.
    EXPECT_EQ(list[0], QStringLiteral("LANGUAGE=3"));
    list.setValue(QStringLiteral("X"), QString());
    EXPECT_EQ(list.count(), 1);
    // A name that is not present is appended as a new line.
    list.setValue(QStringLiteral("NEW"), QStringLiteral("v"));
    EXPECT_EQ(list.value(QStringLiteral("new")), QStringLiteral("v"));
}
