// The workbook writer's promise: a file appears whole or not at all.
#include "platform/exception.h"
#include "platform/xlsx/workbook.h"
#include "support/workbook_reader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korva;

// Row 1, column 2 counted from zero is cell C2. The 40000-character string there makes the write
// fail, and the exception message must name that cell.
TEST(XlsxWorkbook, ARefusedCellNamesItselfAndLeavesTheEarlierFileWithNoTemporaryBehind) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saldo.xlsx"));
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    try {
        // The workbook lives inside the try block, so it is destroyed before the file and the
        // folder are checked.
        xlsx::Workbook book(path);
        xlsx::Worksheet sheet = book.addWorksheet(QStringLiteral("Relatório"));
        sheet.writeString(0, 0, QStringLiteral("ok"));
        sheet.writeString(1, 2, QString(40000, u'x')); // beyond what a cell holds
        book.save();
        FAIL() << "the long text was accepted";
    } catch (const korva::Exception& e) { EXPECT_TRUE(e.message().contains(QStringLiteral("C2"))) << e.what(); }
    // The earlier content is untouched, so a failed write never replaces the file.
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
    // The listing includes hidden files. A single entry shows that no temporary file is left
    // behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("saldo.xlsx")});
}

TEST(XlsxWorkbook, SavedWorkbookReplacesTheFileAndReadsBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saldo.xlsx"));
    {
        // Scoped in a block so the workbook is closed before it is read back.
        xlsx::Workbook book(path);
        xlsx::Worksheet sheet = book.addWorksheet();
        sheet.writeNumber(0, 0, 1234.5678, QStringLiteral("#,##0.000"));
        sheet.writeDateTime(0, 1, DateTime::fromDate(2024, 2, 29), QStringLiteral("dd/mm/yyyy"));
        sheet.writeString(0, 2, QStringLiteral("Ação"));
        book.save();
    }
    const QJsonArray sheets = test::readWorkbook(path)[QStringLiteral("sheets")].toArray();
    ASSERT_EQ(sheets.size(), 1);
    // A worksheet added with no name reads back as "Sheet1".
    EXPECT_EQ(sheets[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Sheet1"));
    const QJsonArray row = sheets[0].toObject()[QStringLiteral("rows")].toArray()[0].toArray();
    EXPECT_EQ(row[0].toObject()[QStringLiteral("value")].toDouble(), 1234.5678);
    EXPECT_EQ(row[0].toObject()[QStringLiteral("format")].toString(), QStringLiteral("#,##0.000"));
    // The date, including 29 February 2024, reads back as midnight in ISO form.
    EXPECT_EQ(row[1].toObject()[QStringLiteral("value")].toString(), QStringLiteral("2024-02-29T00:00:00"));
    EXPECT_EQ(row[2].toObject()[QStringLiteral("value")].toString(), QStringLiteral("Ação"));
}
