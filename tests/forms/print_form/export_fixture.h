#pragma once

#include "host_database_fixture.h"

#include "platform/format_settings.h"
#include "platform/ui/program_launcher.h"
#include "platform/ui/recording_message_box_service.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace korva::test {

// A host database, a temporary folder for the files written, the message
// boxes and program starts recorded, and fixed format settings ("." decimal
// point, dd/mm/yyyy), so an export test reads the same on every machine.
class ExportFixture : public ::testing::Test {
protected:
    ExportFixture();

    // An open query over rows given as a statement (Oracle text).
    std::unique_ptr<db::Query> openQuery(const QString& sql);
    // Three rows: a code that looks like a number, a weight, a count, a
    // date, a date-time and a description.
    std::unique_ptr<db::Query> sampleRows();
    std::unique_ptr<db::Query> emptyRows();

    QString file(const QString& name) const { return dir_.filePath(name); }
    static QByteArray bytesOf(const QString& path);
    static void writeBytes(const QString& path, const QByteArray& bytes);

    ConnectedDatabase database_;
    QTemporaryDir dir_;
    RecordingMessageBoxService boxes_;
    RecordingProgramLauncher launcher_;

private:
    ScopedFormatSettings formats_;
    ScopedMessageBoxService boxScope_;
    ScopedProgramLauncher launcherScope_;
};

} // namespace korva::test
