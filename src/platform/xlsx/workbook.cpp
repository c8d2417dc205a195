#include "workbook.h"

#include "platform/exception.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace korva::xlsx {

namespace {

QString errorText(lxw_error error) { return QString::fromUtf8(lxw_strerror(error)); }

// "A12" style name of a cell, for messages.
QString cellName(int row, int column) {
    QString letters;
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
    QTemporaryFile temp;
    QByteArray tempName;
    std::unique_ptr<lxw_workbook, Free> book;
    QHash<QString, lxw_format*> formats;
};

Workbook::Workbook(const QString& path) : impl_(std::make_unique<Impl>()), path_(path) {
    const QFileInfo target(path);
    impl_->temp.setFileTemplate(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!impl_->temp.open())
        throw Exception(QStringLiteral("Cannot write '%1': %2").arg(path, impl_->temp.errorString()));
    impl_->tempName = QFile::encodeName(impl_->temp.fileName());
    impl_->temp.close();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    impl_->book.reset(workbook_new_opt(impl_->tempName.constData(), &options));
    if (!impl_->book) throw Exception(QStringLiteral("Cannot create the workbook '%1'").arg(path));
}

Workbook::~Workbook() = default; // the temporary file goes with impl_

Worksheet Workbook::addWorksheet(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(impl_->book.get(), name.isEmpty() ? nullptr : utf8.constData());
    if (!sheet) throw Exception(QStringLiteral("Cannot add the worksheet \"%1\"").arg(name));
    return Worksheet(this, sheet);
}

void* Workbook::format(const QString& numberFormat) {
    if (numberFormat.isEmpty()) return nullptr;
    auto it = impl_->formats.find(numberFormat);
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
    impl_->formats.clear();
    if (error != LXW_NO_ERROR) throw Exception(QStringLiteral("Cannot write '%1': %2").arg(path_, errorText(error)));
    // Same folder, so the rename replaces the target in one step.
    if (std::rename(impl_->tempName.constData(), QFile::encodeName(path_).constData()) != 0)
        throw Exception(
            QStringLiteral("Cannot write '%1': %2").arg(path_, QString::fromLocal8Bit(std::strerror(errno))));
    impl_->temp.setAutoRemove(false);
}

void Worksheet::writeNumber(int row, int column, double value, const QString& numberFormat) {
    auto* f = static_cast<lxw_format*>(book_->format(numberFormat));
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
    check(worksheet_set_column(static_cast<lxw_worksheet*>(sheet_), c, c, width, nullptr), 0, column);
}

} // namespace korva::xlsx
