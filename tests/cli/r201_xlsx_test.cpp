// r201 --format xlsx run as a separate program on a copy of the build's demo
// database: the workbook holds the same rows as the CSV output, typed so a
// spreadsheet can sum them.
#include "r201_program.h"
#include "support/workbook_reader.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korva::test;

// Both runs use the same database copy, so the workbook and the CSV printed to standard output
// ("-") describe the same rows.
TEST(R201Xlsx, WritesTheReportRowsAsTypedCellsThatMatchTheCsv) {
    QTemporaryDir dir;
    const QString db = copyDemoDatabase(dir.path());
    const QString xlsx = dir.filePath(QStringLiteral("saldo.xlsx"));
    const ProgramRun run = runR201(reportArguments(db, QStringLiteral("xlsx"), xlsx));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const ProgramRun csv = runR201(reportArguments(db, QStringLiteral("csv"), QStringLiteral("-")));
    ASSERT_EQ(csv.status, 0) << csv.err.toStdString();

    QList<QStringList> csvRows;
    // Blank lines are dropped and fields are split on every comma with no quoting, so this only
    // works while no field holds a comma.
    for (const QByteArray& line : csv.out.split('\n'))
        if (!line.trimmed().isEmpty()) csvRows.append(QString::fromUtf8(line.trimmed()).split(u','));
    // More than the header plus one row, so the checks below cover several data rows.
    ASSERT_GT(csvRows.size(), 2);

    const QJsonArray sheets = readWorkbook(xlsx)[QStringLiteral("sheets")].toArray();
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Relatório"));
    const QJsonArray rows = sheets[0].toObject()[QStringLiteral("rows")].toArray();
    // The sheet must have one row per CSV line, the header included, so row r of the sheet pairs
    // with `csvRows[r]`.
    ASSERT_EQ(rows.size(), csvRows.size());

    const QStringList header = csvRows[0];
    ASSERT_EQ(header.size(), 13);
    for (int c = 0; c < header.size(); ++c)
        EXPECT_EQ(rows[0].toArray()[c].toObject()[QStringLiteral("value")].toString(), header[c]);
    // These weight columns must come out as numeric cells with a three-decimal format, so a
    // spreadsheet can sum them.
    const QStringList weights = {"RECEBIDO", "EXPEDIDO", "PESO", "PRODUZIDO", "APRODUZIR"};
    const int date = static_cast<int>(header.indexOf(QStringLiteral("DATA_PRODUCAO")));
    double csvBalance = 0, sheetBalance = 0;
    const int balance = static_cast<int>(header.indexOf(QStringLiteral("APRODUZIR")));
    for (int r = 1; r < rows.size(); ++r) {
        const QJsonArray cells = rows[r].toArray();
        for (const QString& w : weights) {
            const int c = static_cast<int>(header.indexOf(w));
            const QString expected = csvRows[r][c];
            // An empty CSV field has no number to compare, so no typed cell is required there.
            if (expected.isEmpty()) continue;
            const QJsonObject cell = cells[c].toObject();
            // ASSERT stops the test at the first text cell, rather than going on to compare its
            // value as a number.
            ASSERT_EQ(cell[QStringLiteral("type")].toString(), QStringLiteral("n")) << r << " " << w.toStdString();
            EXPECT_EQ(cell[QStringLiteral("format")].toString(), QStringLiteral("#,##0.000"));
            EXPECT_NEAR(cell[QStringLiteral("value")].toDouble(), expected.toDouble(), 1e-9);
        }
        const QJsonObject day = cells[date].toObject();
        EXPECT_EQ(day[QStringLiteral("type")].toString(), QStringLiteral("d")) << r;
        EXPECT_EQ(day[QStringLiteral("format")].toString(), QStringLiteral("dd/mm/yyyy"));
        // The CSV date is ISO, so its first ten characters must prefix the cell's stored date
        // value.
        EXPECT_TRUE(day[QStringLiteral("value")].toString().startsWith(csvRows[r][date].left(10)));
        csvBalance += csvRows[r][balance].toDouble();
        sheetBalance += cells[balance].toObject()[QStringLiteral("value")].toDouble();
    }
    // The wider tolerance allows for rounding that builds up over the sum of every row.
    EXPECT_NEAR(sheetBalance, csvBalance, 1e-6);
}

// The database path names nothing, so the test passes only if the refusal to write a workbook to
// standard output is the error reported.
TEST(R201Xlsx, RefusesStandardOutputForAWorkbook) {
    QTemporaryDir dir;
    const ProgramRun run =
        runR201(reportArguments(dir.filePath(QStringLiteral("none")), QStringLiteral("xlsx"), QStringLiteral("-")));
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.err.contains(QStringLiteral("workbook needs a file name"))) << run.err.toStdString();
}
