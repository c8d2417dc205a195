// libFuzzer target: the session-parameter text the host hands the module
// (NAME=value lines) never crashes or hangs, and written back as text it
// reads again as the same parameters.
#include "platform/string_list.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const korva::StringList params = korva::StringList::fromText(text);
    for (const char* name : {"LANGUAGE", "DEFAULT COMPANY", "USER NAME", "SERVER NAME", "PASSWORD"})
        (void)params.value(QString::fromLatin1(name)).trimmed().toInt();
    if (korva::StringList::fromText(params.text()).lines() != params.lines()) std::abort();
    return 0;
}
