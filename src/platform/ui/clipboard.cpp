#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace korva {

namespace {
QtClipboardService gQtClipboard;
ClipboardService* gClipboard = &gQtClipboard;
} // namespace

ClipboardService& clipboardService() { return *gClipboard; }

ScopedClipboardService::ScopedClipboardService(ClipboardService& service) : saved_(gClipboard) {
    gClipboard = &service;
}
ScopedClipboardService::~ScopedClipboardService() { gClipboard = saved_; }

void QtClipboardService::setText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

QString QtClipboardService::text() const { return QGuiApplication::clipboard()->text(); }

} // namespace korva
