// The automation-style spreadsheet export: values typed by their text,
// column widths, the overwrite question and the hourglass.
#include "export_fixture.h"
#include "support/workbook_reader.h"

#include "forms/print_form/exportacao.h"
#include "platform/exception.h"

#include <QApplication>
#include <QJsonArray>

using namespace korva;
using namespace korva::test;

namespace {

// The sheet named in "sheets" at index `sheet`, or the first by default.
QJsonArray rowsOf(const QJsonObject& book, int sheet = 0) {
    return book[QStringLiteral("sheets")].toArray()[sheet].toObject()[QStringLiteral("rows")].toArray();
}
QJsonObject cell(const QJsonArray& rows, int row, int column) { return rows[row].toArray()[column].toObject(); }
// A trailing empty cell may be left out of its row, so a column past the row's end counts as
// empty, as does a null entry.
bool isEmptyCell(const QJsonArray& rows, int row, int column) {
    const QJsonArray r = rows[row].toArray();
    return column >= r.size() || r[column].isNull();
}

} // namespace

class ExportarExcel : public ExportFixture {};

// Here a value's text decides its cell type: anything that reads as a number becomes a number, a
// date text a date, and the rest text.
TEST_F(ExportarExcel, WritesNamesThenEachValueAsNumberDateOrTextByItsText) {
    auto q = sampleRows();
    const QString path = file(QStringLiteral("saldo.xlsx"));
    exportacao::exportar_excel(*q, path, 0);

    const QJsonObject book = readWorkbook(path);
    // Only one sheet, unlike exportar_excel2.
    ASSERT_EQ(book[QStringLiteral("sheets")].toArray().size(), 1);
    const QJsonArray rows = rowsOf(book);
    ASSERT_EQ(rows.size(), 4);
    const QStringList header = {"CODIGO", "PESO", "QTDE", "DATA_PRODUCAO", "EMISSAO", "DESCRICAO"};
    for (int i = 0; i < header.size(); ++i) EXPECT_EQ(cell(rows, 0, i)[QStringLiteral("value")].toString(), header[i]);

    // "00123" reads as a number, so it becomes the number 123.
    EXPECT_EQ(cell(rows, 1, 0)[QStringLiteral("type")].toString(), QStringLiteral("n"));
    // The leading zeros are lost: "00123" becomes the number 123.
    EXPECT_EQ(cell(rows, 1, 0)[QStringLiteral("value")].toDouble(), 123.0);
    EXPECT_EQ(cell(rows, 1, 1)[QStringLiteral("value")].toDouble(), 1250.5);
    EXPECT_EQ(cell(rows, 1, 2)[QStringLiteral("value")].toDouble(), 7.0);
    EXPECT_EQ(cell(rows, 1, 3)[QStringLiteral("type")].toString(), QStringLiteral("d"));
    EXPECT_EQ(cell(rows, 1, 3)[QStringLiteral("value")].toString(), QStringLiteral("2024-06-28T00:00:00"));
    EXPECT_EQ(cell(rows, 1, 4)[QStringLiteral("value")].toString(), QStringLiteral("2024-06-28T14:30:00"));
    EXPECT_EQ(cell(rows, 1, 5)[QStringLiteral("type")].toString(), QStringLiteral("s"));
    EXPECT_EQ(cell(rows, 1, 5)[QStringLiteral("value")].toString(), QStringLiteral("Carne bovina desossada"));
    // The value 3000000000 that exportar_excel2 writes as text is a plain number here.
    EXPECT_EQ(cell(rows, 2, 2)[QStringLiteral("value")].toDouble(), 3000000000.0);
    EXPECT_TRUE(isEmptyCell(rows, 2, 4)); // null
    // "A-9" does not read as a number, so it stays text.
    EXPECT_EQ(cell(rows, 3, 0)[QStringLiteral("type")].toString(), QStringLiteral("s"));
    EXPECT_EQ(cell(rows, 3, 0)[QStringLiteral("value")].toString(), QStringLiteral("A-9"));
    EXPECT_EQ(cell(rows, 3, 1)[QStringLiteral("value")].toDouble(), -3.75);

    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.last().text, QStringLiteral("Relatório exportado com sucesso"));
    EXPECT_EQ(boxes_.last().title, QStringLiteral("Informação"));
    EXPECT_EQ(boxes_.last().icon, MessageIcon::Information);
    EXPECT_EQ(boxes_.last().buttons, static_cast<MessageButtons>(MessageButton::Ok));
    // The hourglass set during the export is gone once it returns.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// As these expectations show, a column widens only for a text longer than its current width: a
// header by its length plus 3, a value by its length plus 10.
TEST_F(ExportarExcel, WidensColumnsForNamesByThreeAndForValuesByTen) {
    auto q = sampleRows();
    const QString path = file(QStringLiteral("larguras.xlsx"));
    exportacao::exportar_excel(*q, path, 0);
    const QJsonObject widths =
        readWorkbook(path)[QStringLiteral("sheets")].toArray()[0].toObject()[QStringLiteral("widths")].toObject();
    // Stored widths carry the spreadsheet's cell padding (under one character).
    auto expectWidth = [&](const char* column, double width) {
        // Each stored width must lie in [width, width + 1) to allow for the padding.
        const double stored = widths[QString::fromLatin1(column)].toDouble();
        EXPECT_GE(stored, width) << column;
        EXPECT_LT(stored, width + 1) << column;
    };
    EXPECT_FALSE(widths.contains(QStringLiteral("A"))); // "CODIGO" and "00123" fit the default width
    EXPECT_FALSE(widths.contains(QStringLiteral("B")));
    expectWidth("C", 10 + 10); // "3000000000"
    // The header sets D to 13 + 3 = 16; "28/06/2024" has 10 characters, fewer than 16, so the
    // value does not widen it.
    expectWidth("D", 13 + 3);  // "DATA_PRODUCAO"; "28/06/2024" then fits
    expectWidth("E", 19 + 10); // "28/06/2024 14:30:00"
    expectWidth("F", 22 + 10); // "Carne bovina desossada"
}

// The third argument is how many leading columns to write; 0 means all six, and 6 is also all six.
TEST_F(ExportarExcel, ExportsTheLeadingColumnsAskedFor) {
    const struct {
        int asked;
        int written;
    } cases[] = {{0, 6}, {2, 2}, {6, 6}, {1, 1}};
    for (const auto& c : cases) {
        auto q = sampleRows();
        const QString path = file(QStringLiteral("colunas%1.xlsx").arg(c.asked));
        exportacao::exportar_excel(*q, path, c.asked);
        const QJsonArray rows = rowsOf(readWorkbook(path));
        ASSERT_EQ(rows.size(), 4) << c.asked;
        EXPECT_EQ(rows[0].toArray().size(), c.written) << c.asked;
        EXPECT_EQ(cell(rows, 0, 0)[QStringLiteral("value")].toString(), QStringLiteral("CODIGO"));
    }
}

// With no rows not even the header is written, though the workbook is still saved and success
// reported.
TEST_F(ExportarExcel, EmptyQuerySavesAWorkbookWithoutHeader) {
    auto q = emptyRows();
    const QString path = file(QStringLiteral("vazio.xlsx"));
    exportacao::exportar_excel(*q, path, 0);
    const QJsonObject book = readWorkbook(path);
    ASSERT_EQ(book[QStringLiteral("sheets")].toArray().size(), 1);
    EXPECT_TRUE(rowsOf(book).isEmpty());
    EXPECT_EQ(boxes_.last().text, QStringLiteral("Relatório exportado com sucesso"));
}

// A file already at the path brings the overwrite question first.
TEST_F(ExportarExcel, AnsweringNoLeavesTheExistingFileAsItWasAndSaysNothingMore) {
    const QString path = file(QStringLiteral("existente.xlsx"));
    const QByteArray before("not a workbook, but somebody's file");
    writeBytes(path, before);
    boxes_.scriptAnswer(MessageButton::No);
    auto q = sampleRows();
    exportacao::exportar_excel(*q, path, 0);

    EXPECT_EQ(bytesOf(path), before);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    const MessageBoxRequest& question = boxes_.last();
    EXPECT_EQ(question.text,
              QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"));
    EXPECT_EQ(question.title, QStringLiteral("Aviso"));
    EXPECT_EQ(question.icon, MessageIcon::Warning);
    EXPECT_EQ(question.buttons, MessageButton::Yes | MessageButton::No);
    // Only the planted file is in the folder, so no temporary file was left beside it.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary left
}

TEST_F(ExportarExcel, AnsweringYesReplacesTheFile) {
    const QString path = file(QStringLiteral("existente.xlsx"));
    writeBytes(path, "old");
    boxes_.scriptAnswer(MessageButton::Yes);
    auto q = sampleRows();
    exportacao::exportar_excel(*q, path, 2);
    EXPECT_EQ(rowsOf(readWorkbook(path)).size(), 4);
    // Two boxes: the overwrite question, then the success message.
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_EQ(boxes_.last().text, QStringLiteral("Relatório exportado com sucesso"));
}

// Unlike exportar_excel2, a write error is thrown to the caller rather than shown.
TEST_F(ExportarExcel, AFailurePassesToTheCallerWithTheCursorRestored) {
    auto q = sampleRows();
    const QString path = file(QStringLiteral("sem-pasta/saldo.xlsx"));
    EXPECT_THROW(exportacao::exportar_excel(*q, path, 0), korva::Exception);
    // The hourglass is removed even when the export throws, and no box appears.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(boxes_.shown().empty());

    // More columns than the query has is the caller's mistake, reported as such.
    EXPECT_THROW(exportacao::exportar_excel(*q, file(QStringLiteral("a.xlsx")), 7), korva::Exception);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("a.xlsx"))));
}
