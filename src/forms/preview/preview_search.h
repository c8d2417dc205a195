#pragma once

#include "platform/report/font_cache.h"

#include <QObject>
#include <QRectF>
#include <QString>

#include <vector>

class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace korva {

class PreviewGeneration;
class PreviewPages;
class ReportViewer;

// The preview's search bar, as the window built it.
struct PreviewSearchBar {
    QWidget* panel = nullptr;
    QLineEdit* text = nullptr;
    QLabel* hits = nullptr; // "2 de 15"
    QToolButton* previous = nullptr;
    QToolButton* next = nullptr;
};

// The text search of the preview: finds the text typed in the search bar on
// every page, also on pages that arrive while the report is still generated,
// highlights the hits of the page on screen and steps through them (Enter
// and F3 forward, Shift+Enter and Shift+F3 back, wrapping at either end).
// Esc in the search box closes the bar, not the window.
class PreviewSearch final : public QObject {
    Q_OBJECT
public:
    // `window` carries the F3 keys; `focusWhenHidden` takes the focus when the bar closes.
    PreviewSearch(QWidget* window, const PreviewPages& pages, ReportViewer& viewer, const PreviewGeneration& generation,
                  PreviewSearchBar bar, QWidget* focusWhenHidden);

    void show();
    void hide();
    // Moves to the next (or previous) hit; opens the bar when nothing is searched.
    void step(bool forward);
    // Forgets the hits before the pages are generated anew; the searched text stays.
    void forgetHits();
    // Highlights the hits of the page on screen.
    void highlightPage();
    // Says how many hits there are ("até agora" while the report is generated).
    void updateLabel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textChanged();
    void findFrom(int firstPage);
    void showHit();

    struct Hit {
        int page = 0; // 1-based
        QRectF rect;  // layout units on that page
    };

    const PreviewPages& pages_;
    ReportViewer& viewer_;
    const PreviewGeneration& generation_;
    PreviewSearchBar bar_;
    QWidget* focusWhenHidden_;
    report::FontCache fonts_;
    QString searched_;
    std::vector<Hit> hits_;
    int current_ = -1;
};

} // namespace korva
