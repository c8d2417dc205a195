#include "module_application.h"

#include "message_box.h"
#include "platform/exception.h"

#include <QApplication>

namespace korva {

namespace {
// A plain pointer, not a static object: the module destroys the instance when
// it unloads, and exit() must not destroy it behind the module's back.
ModuleApplication* gInstance = nullptr;
int gArgc = 1;
char gArgv0[] = "korva-module";
char* gArgv[] = {gArgv0, nullptr};
} // namespace

ModuleApplication& ModuleApplication::instance() {
    if (gInstance == nullptr) gInstance = new ModuleApplication();
    return *gInstance;
}

void ModuleApplication::destroyInstance() {
    ModuleApplication* app = gInstance;
    gInstance = nullptr;
    delete app;
}

bool ModuleApplication::exists() { return gInstance != nullptr; }

// Called by the QApplication's destructor before it tears anything down: a
// host that destroys its application before unloading the module takes the
// module's windows with it, so none outlives the application.
void ModuleApplication::releaseBeforeQApplicationGoes() {
    if (gInstance) gInstance->releaseOwned();
}

ModuleApplication::ModuleApplication() { qAddPostRoutine(&ModuleApplication::releaseBeforeQApplicationGoes); }

ModuleApplication::~ModuleApplication() {
    qRemovePostRoutine(&ModuleApplication::releaseBeforeQApplicationGoes);
    releaseOwned();
    ownApp_.reset();
}

void ModuleApplication::releaseOwned() {
    // Owned objects go first, newest first, while the QApplication still exists.
    std::vector<QPointer<QObject>> owned = std::move(owned_);
    owned_.clear();
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) delete it->data();
    delete mainWindow_.data();
}

void ModuleApplication::ensureQApplication() {
    if (QCoreApplication::instance() == nullptr) ownApp_ = std::make_unique<QApplication>(gArgc, gArgv);
}

QWidget* ModuleApplication::mainWindow() {
    if (mainWindow_.isNull()) {
        ensureQApplication();
        mainWindow_ = new QWidget(nullptr, Qt::Window);
        mainWindow_->setObjectName(QStringLiteral("ModuleApplicationWindow"));
    }
    return mainWindow_.data();
}

void ModuleApplication::own(QObject* object) {
    std::erase_if(owned_, [](const QPointer<QObject>& p) { return p.isNull(); });
    owned_.emplace_back(object);
}

void ModuleApplication::handleException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
        // Silent by definition.
    } catch (const std::exception& e) { present(e); } catch (...) {
        present(Exception(QStringLiteral("Unknown error")));
    }
}

void ModuleApplication::present(const std::exception& error) {
    if (!handler_) {
        showDefaultError(QString::fromUtf8(error.what()));
        return;
    }
    // A handler that fails while presenting is not handed the error again
    // (that could loop, and an exception must not enter Qt's event loop):
    // the plain box shows it instead, so the user is never left with nothing.
    try {
        handler_(error);
    } catch (const std::exception& failure) {
        qWarning("The exception event failed while presenting \"%s\": %s", error.what(), failure.what());
        showDefaultError(QString::fromUtf8(error.what()));
    } catch (...) {
        qWarning("The exception event failed while presenting \"%s\"", error.what());
        showDefaultError(QString::fromUtf8(error.what()));
    }
}

void ModuleApplication::showDefaultError(const QString& text) {
    QString shown = text;
    if (!shown.isEmpty() && !shown.endsWith(u'.')) shown += u'.';
    showMessage(shown, QStringLiteral("Error"), MessageIcon::Error);
}

} // namespace korva
