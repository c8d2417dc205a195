#pragma once

#include <QString>

#include <vector>

namespace korva::bench {

// The directory of a demo host database with `boxes` boxes, made once and
// kept for later runs: under $KORVA_BENCH_DATA (default /tmp/korva-bench), as
// demo-<boxes>. A half-written database never takes that name, because it is
// built beside it and renamed when complete. Throws korva::Exception.
QString demoDatabaseDir(int boxes);

// The six schema files of the host database in `dir`, in attach order, as
// "<schema>=<file path>" pairs for callers that attach them by hand.
struct SchemaFile {
    QString schema;
    QString path;
};
std::vector<SchemaFile> schemaFiles(const QString& dir);

} // namespace korva::bench
