#pragma once

#include "module_application.h"

#include <QObject>

#include <concepts>
#include <exception>
#include <utility>

namespace korva {

// Wraps an event handler so that an exception escaping it goes to the module
// application's exception event instead of into Qt's event loop, which cannot
// carry exceptions. Every handler of the module's windows is connected this way.
template <typename Handler> auto guarded(Handler handler) {
    // The constraint lets Qt find how many of the signal's arguments the handler takes.
    return [handler = std::move(handler)](auto&&... args) mutable requires std::invocable<Handler&, decltype(args)...> {
        try {
            handler(std::forward<decltype(args)>(args)...);
        } catch (...) { ModuleApplication::instance().handleException(std::current_exception()); }
    };
}

// QObject::connect through the guard; `context` ends the connection when destroyed.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, const QObject* context, Handler handler) {
    return QObject::connect(sender, signal, context, guarded(std::move(handler)));
}

} // namespace korva
