/*
 * Shows one page of a PreviewPages at a time as a cached image inside a scroll area, with optional
 * translucent highlight boxes painted over it. Pages reach the viewer through the pages' signals:
 * the first page to arrive is shown, and a page asked for too early is kept in pending_ until it
 * arrives or generation ends. The zoom setting gives scale(), which in turn sets the page size in
 * pixels, the scroll ranges, the page origin and the cached image. The status text is rebuilt
 * after each change but is signalled only when it differs from the last one.
 */
#include "report_viewer.h"

#include "preview_pages.h"

#include "platform/report/units.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace korva {

namespace {
constexpr int kLineIncrement = 16; // pixels per arrow key or scroll-bar arrow
}

// Keeps a reference to the pages, so the pages must outlive the viewer.
ReportViewer::ReportViewer(const PreviewPages& pages, QWidget* parent) : QAbstractScrollArea(parent), pages_(pages) {
    setFocusPolicy(Qt::NoFocus); // the page box keeps the keyboard
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn); // page width must not change with the bar
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Dark); // the ground around the page: button shadow
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(kLineIncrement);
    horizontalScrollBar()->setSingleStep(kLineIncrement);

    connect(&pages_, &PreviewPages::pageAdded, this, &ReportViewer::pageArrived);
    connect(&pages_, &PreviewPages::completed, this, [this] {
        // When generation ends short of a page that was asked for, the last page is shown instead;
        // for example, a wait for page 200 in a 120-page report shows page 120.
        if (pending_ > pages_.count()) { // asked for past the end: the last page there is
            pending_ = 0;
            if (!pages_.empty()) showPage(pages_.count());
        }
        updateStatus();
    });
    connect(&pages_, &PreviewPages::cleared, this, [this] {
        // imagePage_ = 0 no longer matches any page, so the next page shown is drawn again.
        current_ = pending_ = imagePage_ = 0;
        image_ = QImage();
        highlights_.clear();
        updateScrollBars();
        updateStatus();
        viewport()->update();
        emit pageChange();
    });
}

void ReportViewer::FirstPage() { GotoPage(1); }
// On page 1 this asks for page 0, which GotoPage ignores apart from re-emitting pageChange.
void ReportViewer::PriorPage() { GotoPage(current_ - 1); }
void ReportViewer::NextPage() { GotoPage(current_ + 1); }
void ReportViewer::LastPage() {
    // Drops any page still waited for, so a later request cannot replace the last page generated
    // so far; with no page yet, only the wait is dropped.
    if (!pages_.complete()) pending_ = 0;
    GotoPage(pages_.count());
}

void ReportViewer::GotoPage(int number) {
    // Once generation is complete, a page past the end becomes the last page; for example, 500 in
    // a finished 120-page report shows 120.
    if (number > pages_.count() && pages_.complete() && !pages_.empty()) number = pages_.count();
    if (number >= 1 && number <= pages_.count()) {
        pending_ = 0;
        showPage(number);
        return;
    }
    // For example, with 40 pages generated so far, a request for 90 keeps page 40 on screen and
    // sets pending_ to 90.
    if (number > pages_.count() && !pages_.complete()) {
        pending_ = number; // shown when it arrives
        updateStatus();
    }
    // Also reached for numbers below 1, and for any number when a finished report has no pages.
    emit pageChange(); // the page box goes back to the page on screen
}

void ReportViewer::showPage(int number) {
    // Showing the page already on screen keeps its scroll position and highlights.
    if (number != current_) {
        current_ = number;
        highlights_.clear();
        currentHighlight_ = -1;
        updateScrollBars();
        // The new range is set first, so the reset to the top applies to the new page's own
        // height.
        verticalScrollBar()->setValue(0);
        viewport()->update();
    }
    updateStatus();
    emit pageChange();
}

void ReportViewer::pageArrived(int number) {
    // The first page to arrive is shown without being asked for; later pages only update the
    // status unless one was waited for.
    if (current_ == 0 || number == pending_) {
        pending_ = 0;
        showPage(number);
    } else {
        updateStatus();
    }
}

void ReportViewer::setZoomSetting(ZoomSetting setting) {
    zoom_ = setting;
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::setZoomPercentage(int percentage) {
    zoom_ = ZoomSetting::Percentage;
    percentage_ = std::clamp(percentage, 1, 1000);
    updateScrollBars();
    viewport()->update();
}

double ReportViewer::scale() const {
    // Pixels per layout unit; for example, at 96 dpi and 200%, one inch of paper becomes 192
    // pixels.
    const double atPercentage = logicalDpiX() * percentage_ / 100.0 / report::kUnitsPerInch;
    if (current_ == 0 || zoom_ == ZoomSetting::Percentage) return atPercentage;
    const QSizeF paper = pages_.pageSize(current_);
    // The dead space is subtracted on both sides; the floor of 10 below keeps a tiny viewport from
    // giving a zero or negative scale.
    const QSize room = viewport()->size() - QSize(2 * deadSpace(), 2 * deadSpace());
    const double toWidth = std::max(room.width(), 10) / paper.width();
    if (zoom_ == ZoomSetting::PageWidth) return toWidth;
    // Whole page takes the smaller of the width fit and the height fit, so both dimensions fit.
    return std::min(toWidth, std::max(room.height(), 10) / paper.height());
}

QSize ReportViewer::pageSizePx() const {
    if (current_ == 0) return {};
    const QSizeF paper = pages_.pageSize(current_) * scale();
    return {static_cast<int>(std::lround(paper.width())), static_cast<int>(std::lround(paper.height()))};
}

QPoint ReportViewer::pageOrigin() const {
    const QSize page = pageSizePx();
    const int wide = page.width() + 2 * deadSpace();
    // A page narrower than the view is centred; a wider one scrolls with the dead space as its
    // margin. The page is never centred vertically.
    const int x = wide <= viewport()->width() ? (viewport()->width() - page.width()) / 2
                                              : deadSpace() - horizontalScrollBar()->value();
    return {x, deadSpace() - verticalScrollBar()->value()};
}

void ReportViewer::updateScrollBars() {
    const QSize page = pageSizePx();
    const QSize view = viewport()->size();
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setPageStep(view.width());
    // For example, a 1100 px page with 30 px dead space in an 800 px view scrolls from 0 to 360.
    verticalScrollBar()->setRange(0, std::max(0, page.height() + 2 * deadSpace() - view.height()));
    horizontalScrollBar()->setRange(0, std::max(0, page.width() + 2 * deadSpace() - view.width()));
}

void ReportViewer::updateStatus() {
    QString status;
    if (current_ > 0) status = QStringLiteral("Página %1 de %2").arg(current_).arg(pages_.count());
    // For example, "Página 3 de 40 - gerando a página 41 ... (a página 90 aparece quando estiver
    // pronta)".
    if (!pages_.complete() && (current_ > 0 || pending_ > 0))
        status += (status.isEmpty() ? QString() : QStringLiteral(" - ")) +
                  QStringLiteral("gerando a página %1 ...").arg(pages_.count() + 1);
    if (pending_ > 0) status += QStringLiteral(" (a página %1 aparece quando estiver pronta)").arg(pending_);
    if (status != status_) {
        status_ = status;
        emit statusChange();
    }
}

// Nothing checks the boxes against the page; showPage clears them on a page change.
void ReportViewer::setHighlights(std::vector<QRectF> boxes, int current) {
    highlights_ = std::move(boxes);
    currentHighlight_ = current;
    viewport()->update();
}

void ReportViewer::ensureVisible(const QRectF& box) {
    const double s = scale();
    // These are content pixels measured from the top of the scroll range, in the same terms as the
    // scroll bar values.
    const int top = static_cast<int>(box.top() * s) + deadSpace();
    const int bottom = static_cast<int>(box.bottom() * s) + deadSpace();
    QScrollBar* v = verticalScrollBar();
    const int view = viewport()->height();
    // A box that is not fully in view is placed a third of the way down; setValue clamps the value
    // to the bar's range.
    if (top < v->value() || bottom > v->value() + view) v->setValue(top - view / 3);
    const int left = static_cast<int>(box.left() * s) + deadSpace();
    const int right = static_cast<int>(box.right() * s) + deadSpace();
    QScrollBar* h = horizontalScrollBar();
    if (left < h->value() || right > h->value() + viewport()->width()) h->setValue(left - viewport()->width() / 3);
}

const QImage& ReportViewer::pageImage() {
    const QSize size = pageSizePx();
    const qreal ratio = viewport()->devicePixelRatioF();
    // The cache is redrawn when the page, the zoom-dependent size or the screen density changes
    // (for example, after the window moves to another screen).
    if (imagePage_ != current_ || imageSize_ != size || imageRatio_ != ratio) {
        // At the screen's own pixel density: on a high-density screen a page
        // drawn at 1x would be enlarged, and blurred, on its way to the screen.
        image_ = QImage(size * ratio, QImage::Format_RGB32);
        image_.setDevicePixelRatio(ratio);            // the painter below still works in the viewer's pixels
        image_.fill(palette().color(QPalette::Base)); // the window colour
        QPainter painter(&image_);
        // The painter expects pixels per inch, so the per-unit scale is converted back.
        painter_.paint(painter, *pages_.page(current_), scale() * report::kUnitsPerInch);
        imagePage_ = current_;
        imageSize_ = size;
        imageRatio_ = ratio;
    }
    return image_;
}

void ReportViewer::paintEvent(QPaintEvent*) {
    // The viewport's auto-filled background stays empty until a page exists.
    if (current_ == 0) return;
    QPainter painter(viewport());
    const QPoint origin = pageOrigin();
    painter.drawImage(origin, pageImage());
    if (!highlights_.empty()) {
        const double s = scale();
        for (std::size_t i = 0; i < highlights_.size(); ++i) {
            const QRectF& b = highlights_[i];
            const bool current = static_cast<int>(i) == currentHighlight_;
            // Translucent, so the letters stay readable; the current hit also gets a frame.
            painter.setPen(current ? QPen(QColor(230, 90, 0), 1.5) : QPen(Qt::NoPen));
            painter.setBrush(current ? QColor(255, 140, 0, 120) : QColor(255, 230, 0, 110));
            // Each box grows by one pixel on every side.
            painter.drawRect(QRectF(origin + QPointF(b.left() * s, b.top() * s), b.size() * s).adjusted(-1, -1, 1, 1));
        }
    }
    // Emitted on every paint, including repaints caused only by scrolling.
    emit pagePainted(current_);
}

void ReportViewer::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A resize changes the page steps and the ranges, and at the fit zooms it also changes the
    // scale.
    updateScrollBars();
}

// Nothing is shifted: pageOrigin reads the scroll bar values, so a full repaint puts the page in
// its new place.
void ReportViewer::scrollContentsBy(int, int) { viewport()->update(); }

} // namespace korva
