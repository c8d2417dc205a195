#pragma once

#include "print_dialog_service.h"

#include <deque>
#include <vector>

namespace korva {

// Test double: records each request, with the file the dialog would offer
// for printing to a file, and answers from a script. An accepted
// answer sends the print into a PDF file (so a test reads back what was
// printed) with the scripted page range. With the script used up it cancels.
class RecordingPrintDialogService final : public PrintDialogService {
public:
    struct Answer {
        bool accept = true;
        QString pdfFile;  // where the "printer" writes
        int fromPage = 0; // 0, 0: every page
        int toPage = 0;
    };

    bool choose(QPrinter& printer, const PrintDialogRequest& request) override;

    void scriptAnswer(Answer answer) { answers_.push_back(std::move(answer)); }
    const std::vector<PrintDialogRequest>& requests() const { return requests_; }

private:
    std::vector<PrintDialogRequest> requests_;
    std::deque<Answer> answers_;
};

} // namespace korva
