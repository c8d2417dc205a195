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

namespace korva {

PreviewSearch::PreviewSearch(QWidget* window, const PreviewPages& pages, ReportViewer& viewer,
                             const PreviewGeneration& generation, PreviewSearchBar bar, QWidget* focusWhenHidden)
    : pages_(pages), viewer_(viewer), generation_(generation), bar_(bar), focusWhenHidden_(focusWhenHidden) {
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

    connectGuarded(&pages_, &PreviewPages::pageAdded, this, [this](int page) {
        if (!searched_.isEmpty()) findFrom(page);
    });
}

void PreviewSearch::show() {
    bar_.panel->show();
    bar_.text->setFocus(Qt::ShortcutFocusReason);
    bar_.text->selectAll();
}

void PreviewSearch::hide() {
    bar_.panel->hide();
    searched_.clear();
    hits_.clear();
    current_ = -1;
    viewer_.setHighlights({}, -1);
    focusWhenHidden_->setFocus(Qt::OtherFocusReason);
}

void PreviewSearch::forgetHits() {
    hits_.clear();
    current_ = -1;
}

bool PreviewSearch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bar_.text) {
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
                const bool forward = !(key->modifiers() & Qt::ShiftModifier);
                guarded([this, forward] { step(forward); })();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void PreviewSearch::textChanged() {
    searched_ = bar_.text->text().trimmed();
    hits_.clear();
    current_ = -1;
    if (!searched_.isEmpty()) findFrom(1);
    // The first hit on or after the page on screen.
    const int page = viewer_.AbsolutePageNo();
    for (std::size_t i = 0; i < hits_.size() && current_ < 0; ++i)
        if (hits_[i].page >= page) current_ = static_cast<int>(i);
    if (current_ < 0 && !hits_.empty()) current_ = 0;
    if (current_ >= 0)
        showHit();
    else
        highlightPage();
    updateLabel();
}

void PreviewSearch::findFrom(int firstPage) {
    const bool hadHits = !hits_.empty();
    for (int page = firstPage; page <= pages_.count(); ++page)
        for (const QRectF& box : report::findText(*pages_.page(page), searched_, fonts_))
            hits_.push_back(Hit{page, box});
    if (!hadHits && !hits_.empty() && current_ < 0 && firstPage > 1) { // found in a page that just arrived
        current_ = 0;
        showHit();
    }
    updateLabel();
}

void PreviewSearch::step(bool forward) {
    if (searched_.isEmpty()) {
        show();
        return;
    }
    if (hits_.empty()) {
        beep();
        return;
    }
    const int count = static_cast<int>(hits_.size());
    current_ = current_ < 0 ? 0 : (current_ + (forward ? 1 : -1) + count) % count;
    showHit();
}

void PreviewSearch::showHit() {
    const Hit& hit = hits_[static_cast<std::size_t>(current_)];
    if (viewer_.AbsolutePageNo() != hit.page) viewer_.GotoPage(hit.page);
    highlightPage();
    viewer_.ensureVisible(hit.rect);
    updateLabel();
}

void PreviewSearch::highlightPage() {
    const int page = viewer_.AbsolutePageNo();
    std::vector<QRectF> boxes;
    int current = -1;
    for (std::size_t i = 0; i < hits_.size(); ++i) {
        if (hits_[i].page != page) continue;
        if (static_cast<int>(i) == current_) current = static_cast<int>(boxes.size());
        boxes.push_back(hits_[i].rect);
    }
    viewer_.setHighlights(std::move(boxes), current);
}

void PreviewSearch::updateLabel() {
    const bool generating = generation_.running();
    if (searched_.isEmpty()) {
        bar_.hits->clear();
    } else if (hits_.empty()) {
        bar_.hits->setText(generating ? QStringLiteral("Nenhuma ocorrência até agora")
                                      : QStringLiteral("Nenhuma ocorrência"));
    } else {
        bar_.hits->setText(QStringLiteral("%1 de %2%3")
                               .arg(current_ + 1)
                               .arg(hits_.size())
                               .arg(generating ? QStringLiteral(" até agora") : QString()));
    }
}

} // namespace korva
