#include "program_main.h"

#include "exception.h"

#include <exception>

namespace korva {

int runProgram(const char* program, const std::function<int()>& body, std::FILE* errors) noexcept {
    try {
        return body();
    } catch (const Exception& e) {
        std::fprintf(errors, "%s: %s\n", program, e.message().toLocal8Bit().constData());
    } catch (const std::bad_alloc&) {
        std::fprintf(errors, "%s: out of memory\n", program);
    } catch (const std::exception& e) { std::fprintf(errors, "%s: %s\n", program, e.what()); } catch (...) {
        std::fprintf(errors, "%s: stopped by an unexpected error\n", program);
    }
    std::fflush(errors);
    return 1;
}

} // namespace korva
