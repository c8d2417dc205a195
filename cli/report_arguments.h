#pragma once

#include "output_formats.h"

#include "reports/saldo_produzir/core/filtro_saldo_produzir.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace korva::cli {

// The report command's arguments, checked in full before anything runs.
struct ReportArguments {
    QString database;           // --db DIR, or a PostgreSQL connection string
    QString user;               // --user U, or the login name
    bool userGiven = false;     // --user was on the command line
    int lockTimeoutMs = 5000;   // --lock-timeout SECONDS; 0: do not wait
    int statementTimeoutMs = 0; // --statement-timeout SECONDS; 0: none
    FiltroSaldoProduzir filtro; // company, dates, lists, document, order, subtotals
    const OutputFormat* format = nullptr;
    QString output;       // --output FILE, "-" for standard output
    bool quiet = false;   // --quiet: no progress line, no closing summary
    bool verbose = false; // --verbose: the database engine's diagnostics on standard error
};

// Reads `arguments` (the first is the command's name). Throws UsageError for
// a command line that cannot be understood (unknown, repeated or missing
// option, stray argument) and korva::Exception for a refused value, whose
// message shows the value as typed: a company code that is not a whole number
// from 1 to 2147483647, a date that is not YYYY-MM-DD or not in the calendar,
// a base date before 1899-12-31, a receiving order that is not a whole number
// from 0 to 2^63-1, a list entry that the filter window would call invalid,
// an empty name.
ReportArguments parseReportArguments(const QStringList& arguments);

// The largest company code the host can hold (a 32-bit signed integer).
inline constexpr qint64 kMaxCompanyCode = 2147483647;

// A positive whole company code from 1 to kMaxCompanyCode, or nothing.
std::optional<qint64> companyCode(const QString& text);

} // namespace korva::cli
