#pragma once

#include "platform/report/page_painter.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QRectF>

#include <vector>

namespace korva {

class PreviewPages;

// The preview's page viewer: one page at a time on a grey ground with a dead
// space around it, zoomed to the page width, the whole page or a percentage,
// scrolled by its two scroll bars. Only the page on screen is held as an
// image, drawn at the screen's device pixel ratio; every other page stays a
// display list. A page asked for that is not
// generated yet is shown as soon as it arrives.
class ReportViewer final : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };

    explicit ReportViewer(const PreviewPages& pages, QWidget* parent = nullptr);

    // The page on screen, from 1; 0 before the first page has arrived.
    int AbsolutePageNo() const { return current_; }
    void FirstPage();
    void PriorPage();
    void NextPage();
    void LastPage();
    // A page past the end of the report shows the last page (once generation
    // has ended; before, the page shows when it arrives, or the last page when
    // the report ends short of it). Pages below 1 are ignored; pageChange still
    // reports the page on screen.
    void GotoPage(int number);

    ZoomSetting zoomSetting() const { return zoom_; }
    int zoomPercentage() const { return percentage_; }
    void setZoomSetting(ZoomSetting setting);
    void setZoomPercentage(int percentage);
    // Screen pixels per layout unit at the current zoom.
    double scale() const;

    // "Página 3 de 120", and while the report is generated, how far it got.
    QString Status() const { return status_; }

    // Boxes (layout units) to highlight on the page on screen; `current` is
    // drawn stronger. Cleared when the page changes.
    void setHighlights(std::vector<QRectF> boxes, int current);
    const std::vector<QRectF>& highlights() const { return highlights_; }
    int currentHighlight() const { return currentHighlight_; }
    // Scrolls so that the box (layout units) of the page on screen is visible.
    void ensureVisible(const QRectF& box);

    int deadSpace() const { return 30; }
    // Where the page's top-left corner is drawn, in viewport pixels.
    QPoint pageOrigin() const;

signals:
    void pageChange();
    void statusChange();
    // A page has been painted on screen (tests and the benchmark wait for it).
    void pagePainted(int number);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void showPage(int number);
    void pageArrived(int number);
    void updateScrollBars();
    void updateStatus();
    QSize pageSizePx() const;
    const QImage& pageImage();

    const PreviewPages& pages_;
    report::PagePainter painter_;
    int current_ = 0;
    int pending_ = 0; // a page asked for before it was generated
    ZoomSetting zoom_ = ZoomSetting::PageWidth;
    int percentage_ = 100;
    QString status_;
    std::vector<QRectF> highlights_;
    int currentHighlight_ = -1;
    QImage image_; // the page on screen at the current zoom, in device pixels
    int imagePage_ = 0;
    QSize imageSize_; // in the viewer's pixels
    qreal imageRatio_ = 0;
};

} // namespace korva
