// libFuzzer target: switching optional SQL blocks on or off never crashes,
// hangs or reads out of bounds, whatever the text and the block names.
#include "library/blocos_sql.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // First line: block names separated by commas; the rest: the statement.
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype newline = input.indexOf(u'\n');
    const QStringList blocks = input.left(newline < 0 ? 0 : newline).split(u',');
    const QString text = newline < 0 ? input : input.mid(newline + 1);
    const QString off = korva::alternaBlocosTexto(text, blocks, false);
    (void)korva::alternaBlocosTexto(off, blocks, true);
    (void)korva::alternaBlocosTexto(text, blocks, true);
    return 0;
}
