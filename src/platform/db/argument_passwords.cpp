#include "argument_passwords.h"

#include "postgres/connection_string.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstring>

namespace korva::db {

namespace {

// `argument` with its passwords hidden: those of the value of --name=VALUE
// first, read alone, then those of the argument as a whole.
QString shownArgument(const QString& argument) {
    QString shown = argument;
    const qsizetype equals = argument.indexOf(u'=');
    if (argument.startsWith(u'-') && equals > 0)
        shown = argument.left(equals + 1) + hidePasswords(argument.mid(equals + 1));
    return hidePasswords(shown);
}

} // namespace

void hidePasswordsInArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        char* const argument = argv[i];
        const QString text = QString::fromLocal8Bit(argument);
        const QString shown = shownArgument(text);
        if (shown == text) continue;
        // The shown text holds no character of a password, so what is left
        // of it where it must be cut shows none either.
        const QByteArray bytes = shown.toLocal8Bit();
        const std::size_t room = std::strlen(argument);
        const std::size_t kept = std::min(room, std::size_t(bytes.size()));
        std::memcpy(argument, bytes.constData(), kept);
        std::memset(argument + kept, 0, room - kept);
    }
}

ProgramArguments::ProgramArguments(int argc, char** argv) : count_(argc) {
    texts_.assign(argv, argv + argc);
    for (std::string& text : texts_) pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
    hidePasswordsInArguments(argc, argv);
}

} // namespace korva::db
