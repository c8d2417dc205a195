/*
 * Asks for a save path through a swappable service. The Qt implementation opens QFileDialog's save
 * dialog, and the recording double logs each request and replies with its scripted answers in
 * order.
 */
#include "file_dialog.h"

#include <QFileDialog>

namespace korva {

namespace {
QtFileDialogService gQtService;
FileDialogService* gService = &gQtService;
} // namespace

FileDialogService& fileDialogService() { return *gService; }

template <> FileDialogService*& ScopedService<FileDialogService>::slot() { return gService; }

QString QtFileDialogService::saveFileName(const SaveFileRequest& request, QWidget* parent) {
    return QFileDialog::getSaveFileName(parent, request.title, request.directory, request.filter);
}

QString RecordingFileDialogService::saveFileName(const SaveFileRequest& request, QWidget*) {
    // The request is recorded before the script is checked, so a cancelled call still appears in
    // shown().
    shown_.push_back(request);
    if (answers_.empty()) return {};
    QString answer = answers_.front();
    answers_.pop_front();
    return answer;
}

} // namespace korva
