/*
 * Runs the body inside a catch-all so runProgram stays noexcept. A returned status passes through
 * unchanged, and each caught failure writes one line to `errors` and yields 1.
 */
#include "program_main.h"

#include "exception.h"

#include <exception>

namespace korva {

int runProgram(const char* program, const std::function<int()>& body, std::FILE* errors,
               const std::function<QString(const QString&)>& shown) noexcept {
    const auto write = [&](const QString& message) {
        std::fprintf(errors, "%s: %s\n", program, (shown ? shown(message) : message).toLocal8Bit().constData());
    };
    try {
        return body();
    } catch (const Exception& e) { write(e.message()); } catch (const std::bad_alloc&) {
        std::fprintf(errors, "%s: out of memory\n", program);
    } catch (const std::exception& e) { write(QString::fromLocal8Bit(e.what())); } catch (...) {
        std::fprintf(errors, "%s: stopped by an unexpected error\n", program);
    }
    std::fflush(errors);
    return 1;
}

} // namespace korva
