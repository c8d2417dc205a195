/*
 * Routes clipboard access through a global service pointer that starts at the Qt clipboard and is
 * exposed to ScopedClipboardService by slot(). The Qt implementation reads and writes the
 * application clipboard as plain text.
 */
#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace korva {

namespace {
QtClipboardService gQtClipboard;
ClipboardService* gClipboard = &gQtClipboard;
} // namespace

ClipboardService& clipboardService() { return *gClipboard; }

template <> ClipboardService*& ScopedService<ClipboardService>::slot() { return gClipboard; }

void QtClipboardService::setText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

QString QtClipboardService::text() const { return QGuiApplication::clipboard()->text(); }

} // namespace korva
