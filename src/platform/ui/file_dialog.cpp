#include "file_dialog.h"

#include <QFileDialog>

namespace korva {

namespace {
QtFileDialogService gQtService;
FileDialogService* gService = &gQtService;
} // namespace

FileDialogService& fileDialogService() { return *gService; }

ScopedFileDialogService::ScopedFileDialogService(FileDialogService& service) : saved_(gService) { gService = &service; }
ScopedFileDialogService::~ScopedFileDialogService() { gService = saved_; }

QString QtFileDialogService::saveFileName(const SaveFileRequest& request, QWidget* parent) {
    return QFileDialog::getSaveFileName(parent, request.title, request.directory, request.filter);
}

QString RecordingFileDialogService::saveFileName(const SaveFileRequest& request, QWidget*) {
    shown_.push_back(request);
    if (answers_.empty()) return {};
    QString answer = answers_.front();
    answers_.pop_front();
    return answer;
}

} // namespace korva
