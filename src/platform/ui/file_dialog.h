#pragma once

#include "platform/scoped_override.h"

#include <QString>

#include <deque>
#include <vector>

class QWidget;

namespace korva {

struct SaveFileRequest {
    QString title;
    QString directory; // starting folder or suggested file
    QString filter;    // "Planilha (*.xlsx)"
};

// Asks where to save a file; an empty answer means the user cancelled.
class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    virtual QString saveFileName(const SaveFileRequest& request, QWidget* parent) = 0;
};

// The service in use: QFileDialog unless a ScopedFileDialogService is alive.
FileDialogService& fileDialogService();

using ScopedFileDialogService = ScopedService<FileDialogService>;
template <> FileDialogService*& ScopedService<FileDialogService>::slot();

class QtFileDialogService final : public FileDialogService {
public:
    QString saveFileName(const SaveFileRequest& request, QWidget* parent) override;
};

// Test double: records every request and answers from a script (with the
// script used up it cancels).
class RecordingFileDialogService final : public FileDialogService {
public:
    QString saveFileName(const SaveFileRequest& request, QWidget* parent) override;

    void scriptAnswer(const QString& path) { answers_.push_back(path); }
    const std::vector<SaveFileRequest>& shown() const { return shown_; }

private:
    std::vector<SaveFileRequest> shown_;
    std::deque<QString> answers_;
};

} // namespace korva
