#pragma once

#include "platform/scoped_override.h"

#include <QString>

namespace korva {

// The system clipboard as the module uses it: plain text in, plain text out.
// Windows reach it only through this service, so tests can read the exact
// text put there without touching the desktop's clipboard.
class ClipboardService {
public:
    virtual ~ClipboardService() = default;
    // Replaces the clipboard's content by `text`.
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
};

// The service in use: the Qt clipboard unless a ScopedClipboardService is alive.
ClipboardService& clipboardService();

using ScopedClipboardService = ScopedService<ClipboardService>;
template <> ClipboardService*& ScopedService<ClipboardService>::slot();

// The Qt implementation: the application's QClipboard.
class QtClipboardService final : public ClipboardService {
public:
    void setText(const QString& text) override;
    QString text() const override;
};

} // namespace korva
