/*
 * Supplies page thumbnails for the preview's side strip. ThumbnailModel exposes one row per page
 * of PreviewPages: it adds a row as each page arrives, and it resets, emptying its picture cache,
 * when the pages are cleared. A picture is painted only when a view asks for a row's decoration.
 * It is then kept in a QCache bounded by kilobytes, so a page that has been evicted is painted
 * again when next shown. ThumbnailStrip is the list view over that model: a click emits the page's
 * 1-based number, and setCurrentPage selects a page and scrolls to it.
 */
#include "thumbnail_strip.h"

#include "preview_pages.h"

#include "platform/report/units.h"

#include <QGuiApplication>
#include <QPainter>

namespace korva {

namespace {
// Pictures kept, in kB: 200 thumbnails at 1x, fewer on a high-density screen.
constexpr int kCachedKb = 11 * 1024;
} // namespace

ThumbnailModel::ThumbnailModel(const PreviewPages& pages, QObject* parent)
    : QAbstractListModel(parent), pages_(pages), cache_(kCachedKb) {
    // Page numbers are 1-based and rows 0-based, so page n is announced as row n − 1 and page 1
    // becomes row 0.
    connect(&pages_, &PreviewPages::pageAdded, this, [this](int number) {
        beginInsertRows(QModelIndex(), number - 1, number - 1);
        endInsertRows();
    });
    connect(&pages_, &PreviewPages::cleared, this, [this] {
        beginResetModel();
        cache_.clear();
        endResetModel();
    });
}

int ThumbnailModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : pages_.count(); }

QSize ThumbnailModel::thumbnailSize() const {
    // With no pages yet, the height follows the 210 × 297 portrait proportion: 110 × 297 / 210 =
    // 155 pixels after integer division.
    if (pages_.empty()) return {kWidth, kWidth * 297 / 210};
    // Only the first page's shape is used, since the strip gives every row the same icon size.
    const QSizeF paper = pages_.pageSize(1);
    return {kWidth, static_cast<int>(kWidth * paper.height() / paper.width())};
}

QVariant ThumbnailModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= pages_.count()) return {};
    const int number = index.row() + 1;
    if (role == Qt::DisplayRole) return QString::number(number);
    if (role == Qt::ToolTipRole) return QStringLiteral("Página %1").arg(number);
    if (role != Qt::DecorationRole) return {};
    // The cache is keyed by the 1-based page number, and a hit returns the stored picture without
    // painting it again.
    if (const QImage* cached = cache_.object(number)) return *cached;
    const std::shared_ptr<const report::Page> page = pages_.page(number);
    // This is the resolution at which the page's width spans exactly kWidth pixels: pixels per
    // page unit times units per inch.
    const double dpi = kWidth / page->size.width() * report::kUnitsPerInch;
    const QSize size(kWidth, static_cast<int>(page->size.height() * kWidth / page->size.width()));
    // At the densest screen's pixel ratio, as the page itself, so a thumbnail is never an enlarged picture.
    const qreal ratio = qApp->devicePixelRatio();
    auto image = std::make_unique<QImage>(size * ratio, QImage::Format_RGB32);
    image->setDevicePixelRatio(ratio);
    image->fill(Qt::white);
    {
        QPainter painter(image.get());
        painter_.paint(painter, *page, dpi);
        painter.setPen(Qt::gray);
        painter.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
    }
    // The count rises only on a cache miss, so a page painted again after eviction is counted
    // again.
    ++painted_;
    // The image is copied before release hands it to the cache, because QCache deletes an object
    // at once when its cost exceeds the limit.
    const QImage result = *image;
    // The cost is given in kilobytes, the same unit as kCachedKb, so the cache's limit is a memory
    // budget rather than a picture count.
    const qsizetype kb = image->sizeInBytes() / 1024;
    cache_.insert(number, image.release(), kb);
    return result;
}

ThumbnailStrip::ThumbnailStrip(const PreviewPages& pages, QWidget* parent) : QListView(parent), model_(pages) {
    setModel(&model_);
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setUniformItemSizes(true); // thousands of rows: no picture is painted to measure a row
    setIconSize(model_.thumbnailSize());
    setSpacing(6);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::NoFocus);
    setFixedWidth(ThumbnailModel::kWidth + 60);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) { emit pageChosen(index.row() + 1); });
}

void ThumbnailStrip::setCurrentPage(int number) {
    // A number outside 1..rowCount does nothing, so a page not yet generated is neither selected
    // nor scrolled to.
    if (number < 1 || number > model_.rowCount()) return;
    const QModelIndex index = model_.index(number - 1);
    setCurrentIndex(index);
    scrollTo(index);
}

} // namespace korva
