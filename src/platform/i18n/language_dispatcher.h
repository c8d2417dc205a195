#pragma once

#include <QObject>
#include <QStringList>

namespace korva {

// The active user-interface language, numbered from 1, and the windows that
// follow it: every window bound to the dispatcher switches its captions when
// the language changes, and windows created later start in it.
class LanguageDispatcher final : public QObject {
    Q_OBJECT
public:
    explicit LanguageDispatcher(QStringList languages, QObject* parent = nullptr);

    const QStringList& languages() const { return languages_; }
    int activeLanguage() const { return active_; }
    // Languages outside 1..count fall back to the first.
    void setActiveLanguage(int language);

    // The module's dispatcher (the data module's), which windows follow when
    // not given one; null before the data module exists and after it goes.
    static LanguageDispatcher* main();
    static void setMain(LanguageDispatcher* dispatcher);

signals:
    void activeLanguageChanged(int language);

private:
    QStringList languages_;
    int active_ = 1;
};

} // namespace korva
