/*
 * Implements the preview's text search as a small state machine driven by two timers. textChanged
 * clears the hits and restarts the typing pause. The pause's timeout calls start, which records
 * the searched text and the page on screen and runs the zero-interval slice timer. Each slice
 * searches up to four pages and appends their hits in page order. It picks the first hit at or
 * after the start page and stops the timer once every kept page is searched. New pages restart the
 * slice timer. finish is reached here or through generationEnded, and step, showHit and
 * highlightPage move between hits and mark them on the viewer.
 */
#include "preview_search.h"

#include "preview_generation.h"
#include "preview_pages.h"
#include "report_viewer.h"

#include "platform/report/text_search.h"
#include "platform/ui/beep_service.h"
#include "platform/ui/guarded.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace korva {

PreviewSearch::PreviewSearch(QWidget* window, const PreviewPages& pages, ReportViewer& viewer,
                             const PreviewGeneration& generation, PreviewSearchBar bar, QWidget* focusWhenHidden)
    : pages_(pages), viewer_(viewer), generation_(generation), bar_(bar), focusWhenHidden_(focusWhenHidden) {
    // The filter lets the search box handle Esc, Enter and Shift+Enter itself.
    bar_.text->installEventFilter(this);
    connectGuarded(bar_.text, &QLineEdit::textChanged, this, [this] { textChanged(); });
    connectGuarded(bar_.next, &QToolButton::clicked, this, [this] { step(true); });
    connectGuarded(bar_.previous, &QToolButton::clicked, this, [this] { step(false); });

    // F3 and Shift+F3 work anywhere in the window, the bar open or not.
    auto* next = new QAction(window);
    next->setShortcut(QKeySequence(Qt::Key_F3));
    window->addAction(next);
    auto* previous = new QAction(window);
    previous->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    window->addAction(previous);
    connectGuarded(next, &QAction::triggered, this, [this] { step(true); });
    connectGuarded(previous, &QAction::triggered, this, [this] { step(false); });

    // Single-shot, so a burst of keystrokes ends in one start once typing has been quiet for
    // kPauseMs.
    pause_.setSingleShot(true);
    pause_.setInterval(kPauseMs);
    connectGuarded(&pause_, &QTimer::timeout, this, [this] { start(); });
    // An interval of 0 runs a slice on each turn of the event loop until the timer is stopped.
    slice_.setInterval(0);
    connectGuarded(&slice_, &QTimer::timeout, this, [this] { searchSlice(); });
    // A search that has caught up with the generation goes on with each page that arrives.
    connectGuarded(&pages_, &PreviewPages::pageAdded, this, [this] {
        // Only a live search that is not yet complete resumes, and only when a page arrives.
        if (!searched_.isEmpty() && !complete_) slice_.start();
    });
}

void PreviewSearch::show() {
    bar_.panel->show();
    bar_.text->setFocus(Qt::ShortcutFocusReason);
    bar_.text->selectAll();
}

void PreviewSearch::hide() {
    bar_.panel->hide();
    pause_.stop();
    slice_.stop();
    searched_.clear();
    hits_.clear();
    current_ = -1;
    viewer_.setHighlights({}, -1);
    focusWhenHidden_->setFocus(Qt::OtherFocusReason);
}

void PreviewSearch::forgetHits() {
    slice_.stop();
    hits_.clear();
    current_ = -1;
    nextPage_ = 1;
    complete_ = false;
}

// Also true during the typing pause, before any text is recorded.
bool PreviewSearch::searching() const { return pause_.isActive() || (!searched_.isEmpty() && !complete_); }

bool PreviewSearch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bar_.text) {
        // Accepting the override for Esc keeps any window shortcut on Esc from firing, so the key
        // arrives as a KeyPress below.
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape) { // closes the search bar, not the window
                event->accept();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape) {
                guarded([this] { hide(); })();
                return true;
            }
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Shift turns Enter into a step backward.
                const bool forward = !(key->modifiers() & Qt::ShiftModifier);
                guarded([this, forward] { step(forward); })();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void PreviewSearch::textChanged() {
    // The search under way is for a text no longer there: drop it and wait for the pause.
    slice_.stop();
    searched_.clear();
    hits_.clear();
    current_ = -1;
    viewer_.setHighlights({}, -1);
    // Blank or whitespace-only text cancels the pending start, so nothing is searched.
    if (bar_.text->text().trimmed().isEmpty())
        pause_.stop();
    else
        pause_.start();
    updateLabel();
}

void PreviewSearch::start() {
    pause_.stop();
    forgetHits();
    // Stored trimmed, so leading and trailing spaces never take part in a match.
    searched_ = bar_.text->text().trimmed();
    if (searched_.isEmpty()) return;
    ++searchesStarted_;
    // Kept at 1 or more, so a viewer page number below 1 still starts from the first page.
    fromPage_ = std::max(1, viewer_.AbsolutePageNo());
    slice_.start();
    updateLabel();
}

void PreviewSearch::searchSlice() {
    const std::size_t before = hits_.size();
    // For example, with nextPage_ at 5 and 20 pages kept, pages 5 to 8 are searched; with only 6
    // kept, pages 5 and 6.
    const int last = std::min(pages_.count(), nextPage_ + kPagesPerSlice - 1);
    bool onScreen = false;
    for (; nextPage_ <= last; ++nextPage_) {
        const std::vector<QRectF> boxes = report::findText(*pages_.page(nextPage_), searched_, fonts_);
        for (const QRectF& box : boxes) hits_.push_back(Hit{nextPage_, box});
        // Remembers whether the page on screen gained hits, so its highlights are redrawn.
        onScreen = onScreen || (!boxes.empty() && nextPage_ == viewer_.AbsolutePageNo());
    }
    // Without a current hit, only the hits added in this slice are looked at for the first one at
    // or after fromPage_.
    if (current_ < 0)
        chooseFirstHit(before);
    else if (onScreen)
        highlightPage();
    if (nextPage_ > pages_.count()) {
        slice_.stop(); // caught up: pages still to come restart it
        // While generation still runs, more pages may come, so completion waits for
        // generationEnded.
        if (!generation_.running()) finish();
    }
    updateLabel();
    emit searchedUpTo(nextPage_ - 1);
}

void PreviewSearch::generationEnded() {
    // Finishes only a search that had already searched every kept page; otherwise the remaining
    // slices reach finish themselves.
    if (!searched_.isEmpty() && !complete_ && nextPage_ > pages_.count()) finish();
    updateLabel();
}

void PreviewSearch::finish() {
    complete_ = true;
    // No hit lay at or after the start page, so the search wraps to the very first hit.
    if (current_ < 0 && !hits_.empty()) { // every hit lies before the page the search started on
        current_ = 0;
        showHit();
    }
    updateLabel();
    emit searchFinished();
}

// The first hit on or after the page that was on screen when the search started.
void PreviewSearch::chooseFirstHit(std::size_t fromHit) {
    for (std::size_t i = fromHit; i < hits_.size(); ++i)
        if (hits_[i].page >= fromPage_) {
            current_ = static_cast<int>(i);
            showHit();
            return;
        }
}

void PreviewSearch::step(bool forward) {
    if (pause_.isActive()) { // Enter right after typing: search now, its first hit shows when found
        start();
        return;
    }
    if (searched_.isEmpty()) {
        show();
        return;
    }
    if (hits_.empty()) {
        // Beeps only once the search is complete; before that, later pages may still bring hits.
        if (complete_) beep();
        return;
    }
    const int count = static_cast<int>(hits_.size());
    // Wraps at both ends. With 3 hits, stepping back from index 0 gives (0 − 1 + 3) % 3 = 2. With
    // no current hit, either direction gives 0.
    current_ = current_ < 0 ? 0 : (current_ + (forward ? 1 : -1) + count) % count;
    showHit();
}

void PreviewSearch::showHit() {
    const Hit& hit = hits_[static_cast<std::size_t>(current_)];
    // Changes page only when needed, then highlights the page and scrolls the hit into view.
    if (viewer_.AbsolutePageNo() != hit.page) viewer_.GotoPage(hit.page);
    highlightPage();
    viewer_.ensureVisible(hit.rect);
    updateLabel();
}

void PreviewSearch::highlightPage() {
    const int page = viewer_.AbsolutePageNo();
    std::vector<QRectF> boxes;
    int current = -1;
    // Hits are in page order: only the page's own stretch is looked at.
    const auto first = std::lower_bound(hits_.begin(), hits_.end(), page,
                                        [](const Hit& hit, int number) { return hit.page < number; });
    for (auto it = first; it != hits_.end() && it->page == page; ++it) {
        // Position of the current hit among this page's boxes; it stays −1 when the current hit
        // lies on another page.
        if (it - hits_.begin() == current_) current = static_cast<int>(boxes.size());
        boxes.push_back(it->rect);
    }
    viewer_.setHighlights(std::move(boxes), current);
}

void PreviewSearch::updateLabel() {
    // " até agora" marks the count as partial while pages are still generated or still to be
    // searched.
    const QString soFar = generation_.running() || searching() ? QStringLiteral(" até agora") : QString();
    if (searched_.isEmpty()) {
        bar_.hits->clear();
    } else if (hits_.empty()) {
        bar_.hits->setText(QStringLiteral("Nenhuma ocorrência") + soFar);
    } else if (current_ < 0) {
        const QString found =
            hits_.size() == 1 ? QStringLiteral("1 ocorrência") : QStringLiteral("%1 ocorrências").arg(hits_.size());
        bar_.hits->setText(found + soFar);
    } else {
        bar_.hits->setText(QStringLiteral("%1 de %2").arg(current_ + 1).arg(hits_.size()) + soFar);
    }
}

} // namespace korva
