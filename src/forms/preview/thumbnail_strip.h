#pragma once

#include "platform/report/page_painter.h"

#include <QAbstractListModel>
#include <QCache>
#include <QImage>
#include <QListView>

namespace korva {

class PreviewPages;

// One row per generated page; its picture is painted from the page's display
// list when the view first shows it, and only a bounded number of pictures is
// kept, so a report of thousands of pages costs a few megabytes here.
class ThumbnailModel final : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kWidth = 110; // pixels

    explicit ThumbnailModel(const PreviewPages& pages, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Pictures painted so far (each page once while it stays in the cache).
    int paintedCount() const { return painted_; }
    QSize thumbnailSize() const;

private:
    const PreviewPages& pages_;
    mutable report::PagePainter painter_;
    mutable QCache<int, QImage> cache_;
    mutable int painted_ = 0;
};

// The strip of page thumbnails beside the viewer; a click goes to the page.
class ThumbnailStrip final : public QListView {
    Q_OBJECT
public:
    explicit ThumbnailStrip(const PreviewPages& pages, QWidget* parent = nullptr);
    ThumbnailModel& thumbnails() { return model_; }
    // Marks the page on screen and scrolls to it.
    void setCurrentPage(int number);

signals:
    void pageChosen(int number);

private:
    ThumbnailModel model_;
};

} // namespace korva
