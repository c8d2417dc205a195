/*
 * Finds or builds the cached demo database for a box count, and lists the schema files inside it.
 * The presence of korva_pcp.sqlite is what marks a directory as complete. Until then, the database
 * is built in a directory named after the box count and this process id, then renamed into place.
 * schemaFiles only maps names to paths and does not check that the files exist.
 */
#include "demo_database_dir.h"

#include "platform/exception.h"
#include "schema/demo/demo_database.h"
#include "schema/sqlite/host_database.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace korva::bench {

namespace {

QString benchDataRoot() {
    const QString root = qEnvironmentVariable("KORVA_BENCH_DATA");
    // An unset or empty $KORVA_BENCH_DATA both fall back to the default root.
    return root.isEmpty() ? QStringLiteral("/tmp/korva-bench") : root;
}

} // namespace

QString demoDatabaseDir(int boxes) {
    const QDir root(benchDataRoot());
    if (!root.mkpath(QStringLiteral("."))) throw Exception(QStringLiteral("cannot create %1").arg(root.path()));
    QString dir = root.filePath(QStringLiteral("demo-%1").arg(boxes));
    // An existing korva_pcp.sqlite means an earlier run finished the build, so it is reused
    // without any further check.
    if (QFileInfo::exists(dir + QStringLiteral("/korva_pcp.sqlite"))) return dir;

    // The process id keeps two concurrent builders out of each other's working directory.
    const QString building = root.filePath(QStringLiteral("building-%1-%2").arg(boxes).arg(getpid()));
    // Clears whatever an interrupted earlier build with the same name left behind.
    QDir(building).removeRecursively();
    schema::DemoOptions options;
    options.boxes = boxes;
    options.user = QStringLiteral("bench");
    schema::createDemoDatabase(building, options);
    if (!QDir().rename(building, dir)) throw Exception(QStringLiteral("cannot rename %1 to %2").arg(building, dir));
    return dir;
}

std::vector<SchemaFile> schemaFiles(const QString& dir) {
    std::vector<SchemaFile> files;
    // The order of schema::schemaNames() is kept; openBare attaches the files in this order.
    for (const QString& name : schema::schemaNames())
        files.push_back({name, QDir(dir).absoluteFilePath(name + QStringLiteral(".sqlite"))});
    return files;
}

} // namespace korva::bench
