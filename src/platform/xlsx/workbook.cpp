/*
 * Wraps libxlsxwriter so that a workbook is built in a private temporary file and copied into its
 * output only by save(). Workbook owns the library's workbook through Impl, keeps one cell format
 * per number-format text, and hands out Worksheet handles. Those handles write cells and turn each
 * library error into an Exception that names the cell. The order of use is: construct, which opens
 * the output and the scratch workbook; add sheets; write rows; then save once.
 */
#include "workbook.h"

#include "platform/exception.h"
#include "platform/output/file_output.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace korva::xlsx {

namespace {

QString errorText(lxw_error error) { return QString::fromUtf8(lxw_strerror(error)); }

// "A12" style name of a cell, for messages.
QString cellName(int row, int column) {
    QString letters;
    // The letters are a bijective base 26. Column 0 gives c=1 and so "A". Column 26 gives c=27:
    // first 'A' from 26%26, then c=1 adds another 'A', giving "AA". Column 27 gives "AB". The row
    // is shown counting from 1.
    for (int c = column + 1; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

void check(lxw_error error, int row, int column) {
    if (error != LXW_NO_ERROR)
        throw Exception(
            QStringLiteral("Cannot write cell %1 of the workbook: %2").arg(cellName(row, column), errorText(error)));
}

} // namespace

struct Workbook::Impl {
    // Frees the library's workbook without writing it when save() never ran.
    struct Free {
        void operator()(lxw_workbook* wb) const noexcept { lxw_workbook_free(wb); }
    };
    // Set only by the path constructor; output then points at it, otherwise at the caller's
    // target.
    std::unique_ptr<output::OutputTarget> ownOutput; // when written to a file name
    output::OutputTarget* output = nullptr;
    // The library's own file: private to this workbook, gone with it.
    QTemporaryDir scratch;
    QByteArray scratchFile;
    std::unique_ptr<lxw_workbook, Free> book;
    // Formats are created by the library's workbook and belong to it, so these pointers are valid
    // only while book is held.
    QHash<QString, lxw_format*> formats;
};

Workbook::Workbook(const QString& path) : impl_(std::make_unique<Impl>()), path_(path) {
    // The output is opened before start(), so a path that cannot be written fails before any
    // temporary folder or workbook is made.
    impl_->ownOutput = output::openFileOutput(path);
    impl_->output = impl_->ownOutput.get();
    start();
}

Workbook::Workbook(output::OutputTarget& output) : impl_(std::make_unique<Impl>()), path_(output.name()) {
    impl_->output = &output;
    start();
}

void Workbook::start() {
    if (!impl_->scratch.isValid())
        throw Exception(QStringLiteral("Cannot write to '%1': no temporary folder for the workbook: %2")
                            .arg(path_, impl_->scratch.errorString()));
    // Kept as a member because save() reads this same file back.
    impl_->scratchFile = QFile::encodeName(impl_->scratch.filePath(QStringLiteral("workbook.xlsx")));
    lxw_workbook_options options{};
    // In constant-memory mode the library writes each row out as the next one begins, so cells
    // must go row by row, top to bottom.
    options.constant_memory = LXW_TRUE;
    impl_->book.reset(workbook_new_opt(impl_->scratchFile.constData(), &options));
    if (!impl_->book) throw Exception(QStringLiteral("Cannot create the workbook '%1'").arg(path_));
}

Workbook::~Workbook() = default; // an output not committed is dropped; the scratch folder goes with impl_

Worksheet Workbook::addWorksheet(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    // A null name makes the library choose its next SheetN; utf8 keeps the bytes alive for the
    // call.
    lxw_worksheet* sheet = workbook_add_worksheet(impl_->book.get(), name.isEmpty() ? nullptr : utf8.constData());
    if (!sheet) throw Exception(QStringLiteral("Cannot add the worksheet \"%1\"").arg(name));
    return Worksheet(this, sheet);
}

void* Workbook::format(const QString& numberFormat) {
    // A null format means the library's default cell format.
    if (numberFormat.isEmpty()) return nullptr;
    auto it = impl_->formats.find(numberFormat);
    // A cached entry avoids adding a second library format for the same text.
    if (it != impl_->formats.end()) return *it;
    lxw_format* f = workbook_add_format(impl_->book.get());
    if (!f) throw Exception(QStringLiteral("Cannot add the cell format \"%1\"").arg(numberFormat));
    format_set_num_format(f, numberFormat.toUtf8().constData());
    impl_->formats.insert(numberFormat, f);
    return f;
}

void Workbook::save() {
    if (!impl_->book) throw Exception(QStringLiteral("The workbook '%1' was already saved").arg(path_));
    // workbook_close writes and frees in one call, whatever it answers.
    const lxw_error error = workbook_close(impl_->book.release());
    // The formats died with the library's workbook.
    impl_->formats.clear();
    if (error != LXW_NO_ERROR) throw Exception(QStringLiteral("Cannot write to '%1': %2").arg(path_, errorText(error)));
    QFile made(QFile::decodeName(impl_->scratchFile));
    if (!made.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot write to '%1': the workbook cannot be read back: %2")
                            .arg(path_, made.errorString()));
    QIODevice& device = impl_->output->device();
    while (!made.atEnd()) {
        const QByteArray chunk = made.read(1 << 20); // a megabyte at a time
        // Reaching here means atEnd() was false, so an empty chunk is a read failure, not the end
        // of the file.
        if (chunk.isEmpty())
            throw Exception(QStringLiteral("Cannot write to '%1': the workbook cannot be read back: %2")
                                .arg(path_, made.errorString()));
        if (device.write(chunk) != chunk.size()) impl_->output->fail(device.errorString());
    }
    // Only an output this workbook opened is committed here; a caller's target is left for its
    // owner.
    if (impl_->ownOutput) impl_->ownOutput->commit();
}

void Worksheet::writeNumber(int row, int column, double value, const QString& numberFormat) {
    auto* f = static_cast<lxw_format*>(book_->format(numberFormat));
    // A negative row or column wraps to a large unsigned value under the cast, which the library
    // rejects as out of range, so check() still reports the cell.
    check(worksheet_write_number(static_cast<lxw_worksheet*>(sheet_), static_cast<lxw_row_t>(row),
                                 static_cast<lxw_col_t>(column), value, f),
          row, column);
}

void Worksheet::writeString(int row, int column, const QString& text) {
    auto* sheet = static_cast<lxw_worksheet*>(sheet_);
    if (text.isEmpty()) {
        // An empty text is an empty cell; nothing to store.
        if (row < 0 || row >= LXW_ROW_MAX || column < 0 || column >= LXW_COL_MAX)
            check(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE, row, column);
        return;
    }
    check(worksheet_write_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                 text.toUtf8().constData(), nullptr),
          row, column);
}

void Worksheet::writeDateTime(int row, int column, DateTime value, const QString& numberFormat) {
    // The serial day number of the spreadsheet programs counts from the same
    // 30/12/1899 as DateTime, so the value is stored as it stands.
    writeNumber(row, column, value.days(), numberFormat);
}

void Worksheet::setColumnWidth(int column, double width) {
    const lxw_col_t c = static_cast<lxw_col_t>(column);
    // The same column is given as first and last, so only one column is set; row 0 appears only in
    // the error message.
    check(worksheet_set_column(static_cast<lxw_worksheet*>(sheet_), c, c, width, nullptr), 0, column);
}

} // namespace korva::xlsx
