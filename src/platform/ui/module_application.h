#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QApplication;

namespace korva {

// The module's own application object. It makes sure a QApplication exists
// (creating one only when the host has none), routes exceptions that escape
// event handlers to the installed exception event, and owns the module-wide
// objects and the report windows, which it destroys with itself unless they
// were freed before.
class ModuleApplication final : public QObject {
    Q_OBJECT
public:
    using ExceptionHandler = std::function<void(const std::exception&)>;

    // The one instance, created on first use and destroyed only by
    // destroyInstance() (never by the destructors of statics at exit).
    static ModuleApplication& instance();
    // Destroys the instance and everything it still owns (the module's unload).
    static void destroyInstance();
    static bool exists();

    // Creates a QApplication when the process has none; keeps the host's otherwise.
    void ensureQApplication();
    bool createdQApplication() const { return ownApp_ != nullptr; }

    // The hidden top-level window that module windows can use as their owner.
    QWidget* mainWindow();
    bool hasMainWindow() const { return !mainWindow_.isNull(); }

    // The exception event. Empty means the platform's default error box.
    void setExceptionHandler(ExceptionHandler handler) { handler_ = std::move(handler); }
    bool hasExceptionHandler() const { return static_cast<bool>(handler_); }
    void clearExceptionHandler() { handler_ = nullptr; }

    // Presents an exception that escaped an event handler: the silent abort
    // is dropped, anything else goes to the handler or the default box. A
    // failure of the handler itself is written to the log, never presented.
    void handleException(const std::exception_ptr& error);

    // Objects owned by the application: destroyed with it unless freed before.
    void own(QObject* object);

    ~ModuleApplication() override;

private:
    ModuleApplication();
    static void releaseBeforeQApplicationGoes();
    void releaseOwned();
    void present(const std::exception& error);
    void showDefaultError(const QString& text);

    std::unique_ptr<QApplication> ownApp_;
    QPointer<QWidget> mainWindow_;
    ExceptionHandler handler_;
    std::vector<QPointer<QObject>> owned_;
};

} // namespace korva
