/*
 * Keeps a caption and a hint in three languages for each object name. It writes them into the
 * window's children whenever the dispatcher's active language changes or applyCurrent is called;
 * an empty name stands for the window itself.
 */
#include "window_translation.h"

#include "platform/i18n/language_dispatcher.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace korva {

namespace {

// The button and label branches come before the QWidget one because those are widgets too and
// would otherwise get a window title; objects of other types are left alone.
void setCaptionOf(QObject* item, const QString& text) {
    if (auto* button = qobject_cast<QAbstractButton*>(item))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(item))
        label->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(item))
        group->setTitle(text);
    else if (auto* action = qobject_cast<QAction*>(item))
        action->setText(text);
    else if (auto* widget = qobject_cast<QWidget*>(item))
        widget->setWindowTitle(text);
}

void setHintOf(QObject* item, const QString& text) {
    if (auto* widget = qobject_cast<QWidget*>(item))
        widget->setToolTip(text);
    else if (auto* action = qobject_cast<QAction*>(item))
        action->setToolTip(text);
}

} // namespace

WindowTranslation::WindowTranslation(QWidget* window, LanguageDispatcher* dispatcher)
    : QObject(window), window_(window), dispatcher_(dispatcher ? dispatcher : LanguageDispatcher::main()) {
    if (dispatcher_)
        connect(dispatcher_, &LanguageDispatcher::activeLanguageChanged, this, [this](int l) { apply(l); });
}

void WindowTranslation::setCaption(const QString& objectName, const Translated& texts) {
    captions_[objectName] = texts;
}
void WindowTranslation::setHint(const QString& objectName, const Translated& texts) { hints_[objectName] = texts; }

void WindowTranslation::applyCurrent() { apply(dispatcher_ ? dispatcher_->activeLanguage() : 1); }

void WindowTranslation::apply(int language) {
    // Anything outside 1..3 falls back to 1, so 0 or 4 both read index 0 of each text.
    if (language < 1 || language > 3) language = 1;
    language_ = language;
    const auto index = static_cast<std::size_t>(language - 1);
    auto find = [this](const QString& name) -> QObject* {
        if (name.isEmpty()) return window_;
        // Names not found among the window's children are skipped.
        return window_->findChild<QObject*>(name);
    };
    for (auto it = captions_.cbegin(); it != captions_.cend(); ++it)
        if (QObject* item = find(it.key())) setCaptionOf(item, it.value()[index]);
    for (auto it = hints_.cbegin(); it != hints_.cend(); ++it)
        if (QObject* item = find(it.key())) setHintOf(item, it.value()[index]);
    if (onApply_) onApply_(language);
}

} // namespace korva
