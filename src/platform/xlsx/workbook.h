#pragma once

#include "platform/date_time.h"

#include <QString>

#include <memory>

namespace korva::output {
class OutputTarget;
}

namespace korva::xlsx {

class Workbook;

// One sheet of a workbook; a light handle that is valid while its workbook
// lives. Rows and columns count from 0. Every write checks the library's
// answer and throws korva::Exception naming the cell when it is refused
// (beyond the sheet's 1,048,576 rows or 16,384 columns, a text longer than
// a cell holds).
class Worksheet {
public:
    void writeNumber(int row, int column, double value, const QString& numberFormat = QString());
    void writeString(int row, int column, const QString& text);
    // A real date cell: the serial day number shown with `numberFormat`.
    void writeDateTime(int row, int column, DateTime value, const QString& numberFormat);
    // Width in characters of the default font, as spreadsheet programs count it.
    void setColumnWidth(int column, double width);

private:
    friend class Workbook;
    Worksheet(Workbook* book, void* sheet) : book_(book), sheet_(sheet) {}
    Workbook* book_;
    void* sheet_; // lxw_worksheet*, owned by the workbook
};

// An Office Open XML workbook (.xlsx) written through libxlsxwriter. The
// single owner of its lxw_workbook. The library writes its file by name, into
// a private temporary folder; save() copies the finished file into the
// output. Written to a file name, the output is opened at once
// (output::openFileOutput) and the file appears only when save() succeeds, so
// a failure at any point leaves an existing file as it was and no
// half-written workbook behind. A workbook destroyed without save() writes
// nothing. Rows are meant to be written in order (memory stays flat for long
// sheets).
class Workbook {
public:
    // Throws korva::Exception naming `path` when it cannot be written (a
    // folder that is missing or not writable, a write-protected file, a
    // directory), before any work is done.
    explicit Workbook(const QString& path);
    // Writes into `output` at save(); its owner commits it. `output` outlives the workbook.
    explicit Workbook(output::OutputTarget& output);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // A new sheet at the end; an empty name gives the next "SheetN".
    Worksheet addWorksheet(const QString& name = QString());
    // Writes the workbook into its output (and, for a file name, puts the
    // file in place); throws korva::Exception naming the output on failure.
    void save();

    // The output's name: the file name given, or the output target's.
    const QString& path() const { return path_; }

private:
    friend class Worksheet;
    void* format(const QString& numberFormat); // lxw_format*, one per format text

    void start();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    QString path_;
};

} // namespace korva::xlsx
