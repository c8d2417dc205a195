// The typed spreadsheet export: cell types by field type, the two sheets,
// the offer to open the file and the failure message.
#include "export_fixture.h"
#include "support/workbook_reader.h"

#include "forms/print_form/exportacao.h"

#include <QDir>
#include <QJsonArray>

using namespace korva;
using namespace korva::test;

namespace {

// Helpers over the JSON that readWorkbook gives: a "sheets" array whose items each hold a "name"
// and a "rows" array of cell objects.
QJsonArray sheets(const QJsonObject& book) { return book[QStringLiteral("sheets")].toArray(); }
QJsonArray rowsOf(const QJsonObject& book, int sheet = 0) {
    return sheets(book)[sheet].toObject()[QStringLiteral("rows")].toArray();
}
// Each cell object carries "type" ("s", "n" or "d"), "value" and, for dates, "format".
QJsonObject cell(const QJsonArray& rows, int row, int column) { return rows[row].toArray()[column].toObject(); }

// The question shown after a successful export; answering Yes asks for the file to be opened.
const QString kPergunta = QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?");

} // namespace

class ExportarExcel2 : public ExportFixture {};

// Typing here follows each field's declared kind, unlike exportar_excel, which types a value by
// its text.
TEST_F(ExportarExcel2, WritesEachFieldByItsTypeOnTheSheetRelatorioPlusAnEmptySheet) {
    // Answering No to the open offer keeps the test from starting any program.
    boxes_.scriptAnswer(MessageButton::No);
    auto q = sampleRows();
    const QString path = file(QStringLiteral("tipado.xlsx"));
    exportacao::exportar_excel2(*q, path);

    const QJsonObject book = readWorkbook(path);
    // The export always adds a second, empty sheet next to "Relatório".
    ASSERT_EQ(sheets(book).size(), 2);
    EXPECT_EQ(sheets(book)[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Relatório"));
    EXPECT_EQ(sheets(book)[1].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Sheet2"));
    EXPECT_TRUE(rowsOf(book, 1).isEmpty());

    const QJsonArray rows = rowsOf(book);
    // One header row plus the three sample rows.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(cell(rows, 0, 3)[QStringLiteral("value")].toString(), QStringLiteral("DATA_PRODUCAO"));
    // A text that looks like a number stays text.
    EXPECT_EQ(cell(rows, 1, 0)[QStringLiteral("type")].toString(), QStringLiteral("s"));
    EXPECT_EQ(cell(rows, 1, 0)[QStringLiteral("value")].toString(), QStringLiteral("00123"));
    EXPECT_EQ(cell(rows, 1, 1)[QStringLiteral("type")].toString(), QStringLiteral("n"));
    EXPECT_EQ(cell(rows, 1, 1)[QStringLiteral("value")].toDouble(), 1250.5);
    EXPECT_EQ(cell(rows, 1, 2)[QStringLiteral("type")].toString(), QStringLiteral("n"));
    EXPECT_EQ(cell(rows, 1, 2)[QStringLiteral("value")].toInt(), 7);
    EXPECT_EQ(cell(rows, 1, 3)[QStringLiteral("type")].toString(), QStringLiteral("d"));
    // The date-time comes back in ISO form, with the short date pattern from the fixed settings as
    // its format.
    EXPECT_EQ(cell(rows, 1, 3)[QStringLiteral("value")].toString(), QStringLiteral("2024-06-28T00:00:00"));
    EXPECT_EQ(cell(rows, 1, 3)[QStringLiteral("format")].toString(), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(cell(rows, 1, 4)[QStringLiteral("type")].toString(), QStringLiteral("d"));
    EXPECT_EQ(cell(rows, 1, 4)[QStringLiteral("value")].toString(), QStringLiteral("2024-06-28T14:30:00"));
    EXPECT_EQ(cell(rows, 1, 5)[QStringLiteral("value")].toString(), QStringLiteral("Carne bovina desossada"));
    // An integer wider than 32 bits goes as its text; a null as an empty cell.
    EXPECT_EQ(cell(rows, 2, 2)[QStringLiteral("type")].toString(), QStringLiteral("s"));
    EXPECT_EQ(cell(rows, 2, 2)[QStringLiteral("value")].toString(), QStringLiteral("3000000000"));
    // The null EMISSAO of the second row is a null entry in the row array, not a cell holding an
    // empty text.
    EXPECT_TRUE(rows[2].toArray()[4].isNull());
    EXPECT_EQ(cell(rows, 2, 5)[QStringLiteral("value")].toString(), QStringLiteral("Miúdos"));
    EXPECT_EQ(cell(rows, 3, 1)[QStringLiteral("value")].toDouble(), -3.75);

    // Exactly one box, the open offer; no further message follows a successful export.
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.last().text, kPergunta);
    EXPECT_EQ(boxes_.last().title, QStringLiteral(".:: Processo Concluído ::."));
    EXPECT_EQ(boxes_.last().icon, MessageIcon::Question);
    EXPECT_EQ(boxes_.last().buttons, MessageButton::Yes | MessageButton::No);
    EXPECT_TRUE(launcher_.starts().empty()); // answered No
}

// Unlike exportar_excel, the empty query still writes its header row.
TEST_F(ExportarExcel2, EmptyQueryGivesOnlyTheHeaderRowAndTheEmptySheet) {
    boxes_.scriptAnswer(MessageButton::No);
    auto q = emptyRows();
    const QString path = file(QStringLiteral("vazio.xlsx"));
    exportacao::exportar_excel2(*q, path);
    const QJsonObject book = readWorkbook(path);
    ASSERT_EQ(sheets(book).size(), 2);
    const QJsonArray rows = rowsOf(book);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(cell(rows, 0, 0)[QStringLiteral("value")].toString(), QStringLiteral("CODIGO"));
    EXPECT_EQ(cell(rows, 0, 1)[QStringLiteral("value")].toString(), QStringLiteral("PESO"));
    EXPECT_TRUE(rowsOf(book, 1).isEmpty());
}

// The launcher's record is never cleared between the two calls, so the counts below add up over
// both.
TEST_F(ExportarExcel2, AnsweringYesOpensTheFileWithAnArgumentListAndWarnsWhenNoProgramStarts) {
    auto q = sampleRows();
    const QString path = file(QStringLiteral("abrir.xlsx"));

    // The desktop's program starts: nothing more is shown.
    boxes_.scriptAnswer(MessageButton::Yes);
    // The first start reports success, so xdg-open is the only program tried.
    launcher_.scriptResult(true);
    exportacao::exportar_excel2(*q, path);
    ASSERT_EQ(launcher_.starts().size(), 1u);
    EXPECT_EQ(launcher_.starts()[0].program, QStringLiteral("xdg-open"));
    EXPECT_EQ(launcher_.starts()[0].arguments, QStringList{path});
    EXPECT_EQ(boxes_.shown().size(), 1u);

    // Neither program starts: the office suite was tried, then the warning.
    boxes_.clear();
    boxes_.scriptAnswer(MessageButton::Yes);
    exportacao::exportar_excel2(*q, path);
    // The second call adds two starts, entries 1 and 2, ending with soffice given --calc and the
    // path; the warning then appears as the second box.
    ASSERT_EQ(launcher_.starts().size(), 3u);
    EXPECT_EQ(launcher_.starts()[2].program, QStringLiteral("soffice"));
    EXPECT_EQ(launcher_.starts()[2].arguments, (QStringList{QStringLiteral("--calc"), path}));
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_EQ(boxes_.last().title, QStringLiteral(".:: Advertência ::."));
    EXPECT_EQ(boxes_.last().icon, MessageIcon::Warning);
    EXPECT_EQ(boxes_.last().text, QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                                                 "Verifique se algum destes softwares estão instalado!"));
}

// Whether anything opens a workbook is asked before anything starts: with no
// program for the type on the desktop and no office suite, nothing is
// started and the warning is shown; with the suite alone, the suite opens it.
TEST_F(ExportarExcel2, NothingStartsWhenNoProgramOpensWorkbooks) {
    auto q = sampleRows();
    const QString path = file(QStringLiteral("sem-programa.xlsx"));
    const QString aviso = QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                                         "Verifique se algum destes softwares estão instalado!");
    // One row of the table below: what the desktop names as the workbook program, which programs
    // are absent, which starts are expected in order, and whether the warning must be the last
    // box.
    struct Caso {
        const char* nome;
        QString programaDoTipo; // what xdg-mime names for workbooks
        QStringList ausentes;
        QStringList iniciados; // programs started, in order
        bool avisa;
    };
    // With no program named for the type, xdg-open is never tried; with a name but neither
    // xdg-open nor soffice present, nothing starts; with only the suite available, soffice starts
    // and no warning follows.
    const Caso casos[] = {
        {"nothing at all", QString(), {QStringLiteral("soffice")}, {}, true},
        {"no xdg-open and no suite",
         QStringLiteral("calc.desktop"),
         {QStringLiteral("xdg-open"), QStringLiteral("soffice")},
         {},
         true},
        {"the suite only", QString(), {}, {QStringLiteral("soffice")}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A local launcher, put in place for this iteration only, so each case's starts are
        // recorded apart from the fixture's launcher_.
        RecordingProgramLauncher launcher;
        const ScopedProgramLauncher usa(launcher);
        launcher.setQueryAnswer(c.programaDoTipo);
        launcher.setMissing(c.ausentes);
        launcher.scriptResult(true);
        boxes_.clear();
        boxes_.scriptAnswer(MessageButton::Yes);
        exportacao::exportar_excel2(*q, path);
        QStringList iniciados;
        for (const auto& start : launcher.starts()) iniciados << start.program;
        EXPECT_EQ(iniciados, c.iniciados);
        // When no warning is expected, the last box is the open offer; the streamed text shows
        // which box it was on failure.
        EXPECT_EQ(boxes_.last().text == aviso, c.avisa) << boxes_.last().text.toStdString();
    }
}

// The working folder becomes the temporary folder, so the relative name "--help.xlsx" lands there.
TEST_F(ExportarExcel2, AFileNameThatLooksLikeAnOptionReachesTheProgramAsAPath) {
    const QString saved = QDir::currentPath();
    QDir::setCurrent(dir_.path());
    // The destructor puts the earlier working folder back even when an ASSERT returns from the
    // test early.
    struct Restore {
        QString path;
        ~Restore() { QDir::setCurrent(path); }
    } restore{saved};
    auto q = sampleRows();
    boxes_.scriptAnswer(MessageButton::Yes);
    launcher_.scriptResult(true);
    exportacao::exportar_excel2(*q, QStringLiteral("--help.xlsx"));
    ASSERT_EQ(launcher_.starts().size(), 1u);
    // The program receives the absolute path, so a name starting with "--" is not taken as one of
    // its options.
    EXPECT_EQ(launcher_.starts()[0].arguments, QStringList{file(QStringLiteral("--help.xlsx"))});
}

// The folder "sem-pasta" does not exist, so writing fails.
TEST_F(ExportarExcel2, AFailureIsShownWithItsReasonAndNotRaised) {
    auto q = sampleRows();
    const QString path = file(QStringLiteral("sem-pasta/x.xlsx"));
    EXPECT_NO_THROW(exportacao::exportar_excel2(*q, path));
    ASSERT_EQ(boxes_.shown().size(), 1u);
    // The message joins a fixed text to the write error, which names the path and the system's
    // reason.
    EXPECT_EQ(boxes_.last().text, QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o "
                                                 "programa: Office ou OpenOffice.\r\n\r\nCannot write to '%1': No "
                                                 "such file or directory")
                                      .arg(path));
    EXPECT_EQ(boxes_.last().icon, MessageIcon::Information);
    // Only an Ok button, and no program started, since nothing was written.
    EXPECT_EQ(boxes_.last().buttons, static_cast<MessageButtons>(MessageButton::Ok));
    EXPECT_TRUE(launcher_.starts().empty());
}
