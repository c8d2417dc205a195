#pragma once

#include "clipboard.h"

#include <QStringList>

namespace korva {

// Test double: keeps the clipboard's text in memory and remembers every text
// put there, in order.
class RecordingClipboardService final : public ClipboardService {
public:
    void setText(const QString& text) override { history_.append(text); }
    QString text() const override { return history_.isEmpty() ? QString() : history_.back(); }
    const QStringList& history() const { return history_; }

private:
    QStringList history_;
};

} // namespace korva
