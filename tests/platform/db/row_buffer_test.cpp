// The row buffer across its block boundaries: values stay where they were
// put while the buffer grows, and a cleared buffer takes new rows.
#include "platform/db/row_buffer.h"

#include <gtest/gtest.h>

using korva::db::RowBuffer;

namespace {

void appendRows(RowBuffer& rows, int from, int count) {
    for (int i = from; i < from + count; ++i) {
        rows.appendInteger(i);
        rows.appendFloat(i * 0.5);
        const QByteArray text = "linha " + QByteArray::number(i);
        rows.appendText(text.constData(), static_cast<std::size_t>(text.size()));
        if (i % 50000 == 7) {
            const QByteArray big(3 << 20, static_cast<char>('a' + i % 26)); // larger than a block of bytes
            rows.appendBlob(big.constData(), static_cast<std::size_t>(big.size()));
        } else {
            rows.appendNull();
        }
    }
}

void expectRow(const RowBuffer& rows, std::size_t row, int i) {
    ASSERT_EQ(rows.cell(row, 0).type, RowBuffer::CellType::Integer);
    EXPECT_EQ(rows.cell(row, 0).integer, i);
    EXPECT_EQ(rows.cell(row, 1).real, i * 0.5);
    EXPECT_EQ(rows.text(rows.cell(row, 2)), QStringLiteral("linha %1").arg(i));
    if (i % 50000 == 7) {
        ASSERT_EQ(rows.cell(row, 3).type, RowBuffer::CellType::Blob);
        EXPECT_EQ(rows.bytes(rows.cell(row, 3)), QByteArray(3 << 20, static_cast<char>('a' + i % 26)));
    } else {
        EXPECT_EQ(rows.cell(row, 3).type, RowBuffer::CellType::Null);
    }
}

TEST(RowBuffer, ValuesSurviveGrowthAcrossBlocks) {
    RowBuffer rows(4);
    appendRows(rows, 0, 150000); // 600,000 cells: the small block and several large ones
    ASSERT_EQ(rows.rows(), 150000u);
    for (int i : {0, 1, 255, 256, 257, 7, 33023, 33024, 50007, 100007, 149999})
        expectRow(rows, static_cast<std::size_t>(i), i);

    rows.clear();
    EXPECT_EQ(rows.rows(), 0u);
    appendRows(rows, 500, 300);
    ASSERT_EQ(rows.rows(), 300u);
    expectRow(rows, 0, 500);
    expectRow(rows, 299, 799);
}

TEST(RowBuffer, AnEmptyTextHasNoBytesAndARowCountsWhenComplete) {
    RowBuffer rows(2);
    rows.appendText("", 0);
    EXPECT_EQ(rows.rows(), 0u);
    rows.appendInteger(1);
    EXPECT_EQ(rows.rows(), 1u);
    EXPECT_EQ(rows.text(rows.cell(0, 0)), QString());
    EXPECT_EQ(rows.cell(0, 0).type, RowBuffer::CellType::Text);
}

} // namespace
