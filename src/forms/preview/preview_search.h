#pragma once

#include "platform/report/font_cache.h"

#include <QObject>
#include <QRectF>
#include <QString>
#include <QTimer>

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
// every page, without regard to case or accents, also on pages that arrive
// while the report is still generated; highlights the hits of the page on
// screen and steps through them (Enter and F3 forward, Shift+Enter and
// Shift+F3 back, wrapping at either end). Esc in the search box closes the
// bar, not the window.
//
// Typing never waits for a search: a search starts once typing pauses (or at
// once on Enter) and runs through the pages four at a time between turns of
// the event loop, so a long report is searched while keys keep coming; a
// keystroke abandons the search under way.
class PreviewSearch final : public QObject {
    Q_OBJECT
public:
    static constexpr int kPauseMs = 250;     // quiet typing time before a search starts
    static constexpr int kPagesPerSlice = 4; // pages searched between two turns of the event loop

    // `window` carries the F3 keys; `focusWhenHidden` takes the focus when the bar closes.
    PreviewSearch(QWidget* window, const PreviewPages& pages, ReportViewer& viewer, const PreviewGeneration& generation,
                  PreviewSearchBar bar, QWidget* focusWhenHidden);

    void show();
    void hide();
    // Moves to the next (or previous) hit; opens the bar when nothing is
    // searched, and starts a search that still waits for the typing pause.
    void step(bool forward);
    // Forgets the hits before the pages are generated anew; the searched text
    // stays and is searched again as the pages arrive.
    void forgetHits();
    // Generation has ended: a search that had caught up with it is complete.
    void generationEnded();
    // Highlights the hits of the page on screen.
    void highlightPage();

    // True while a search waits for the typing pause or has pages left to search.
    bool searching() const;
    // Searches started since the window was built (a burst of keystrokes starts one).
    int searchesStarted() const { return searchesStarted_; }

signals:
    // Pages up to `page` have been searched (after each slice).
    void searchedUpTo(int page);
    // The search has been through every page of the report.
    void searchFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textChanged();
    void start();
    void searchSlice();
    void finish();
    void chooseFirstHit(std::size_t fromHit);
    void showHit();
    void updateLabel();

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
    QTimer pause_; // the typing pause
    QTimer slice_; // the next few pages
    QString searched_;
    std::vector<Hit> hits_;
    int current_ = -1;
    int nextPage_ = 1; // the first page not searched yet
    int fromPage_ = 1; // the page on screen when the search started: its first hit on or after is shown
    bool complete_ = false;
    int searchesStarted_ = 0;
};

} // namespace korva
