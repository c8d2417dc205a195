#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>

class QWidget;

namespace korva {

class LanguageDispatcher;

// Texts of one item in the three languages, in the dispatcher's order
// (Portuguese, Spanish, English).
using Translated = std::array<QString, 3>;

// A window's translation table: captions and hints of its components by
// object name, applied in the language the dispatcher names when bound and
// again whenever that language changes, so a window that is open switches
// live. The window's own caption is the item with an empty name. Items the
// window does not have are skipped; a language outside 1..3 falls back to
// the first.
class WindowTranslation final : public QObject {
    Q_OBJECT
public:
    // `dispatcher` null means the module's dispatcher, if there is one;
    // without any the window stays in the first language.
    WindowTranslation(QWidget* window, LanguageDispatcher* dispatcher = nullptr);

    void setCaption(const QString& objectName, const Translated& texts);
    void setHint(const QString& objectName, const Translated& texts);
    // Runs after the table has been applied, with the language (more work a
    // window does on a switch, such as the message dialogs' captions).
    void setOnApply(std::function<void(int)> handler) { onApply_ = std::move(handler); }

    int language() const { return language_; }
    void apply(int language);
    // Applies the dispatcher's current language (or the first one).
    void applyCurrent();

private:
    QWidget* window_;
    QPointer<LanguageDispatcher> dispatcher_;
    QHash<QString, Translated> captions_;
    QHash<QString, Translated> hints_;
    std::function<void(int)> onApply_;
    int language_ = 1;
};

} // namespace korva
