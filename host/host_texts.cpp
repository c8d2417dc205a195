/*
 * Holds the host's start-up texts in three languages and picks one by language number. textsOf
 * maps each HostText to a triple of UTF-8 literals in Portuguese, Spanish and English. hostText
 * turns the language number into an index into that triple and converts the chosen literal to a
 * QString. Texts containing %1 come back with the placeholder intact, for the caller to fill with
 * arg().
 */
#include "host_texts.h"

#include <array>

namespace korva::host {

namespace {

using Texts = std::array<const char*, 3>; // Portuguese, Spanish, English

// Every triple must keep the order of Texts: index 0 Portuguese, 1 Spanish, 2 English.
Texts textsOf(HostText text) {
    switch (text) {
    case HostText::StartErrorTitle:
        return {"Korva R201 - não foi possível iniciar", "Korva R201 - no se pudo iniciar",
                "Korva R201 - could not start"};
    case HostText::FolderPlaceholder:
        return {"a pasta com korva.sqlite e os outros arquivos do banco",
                "la carpeta con korva.sqlite y los otros archivos de la base",
                "the folder with korva.sqlite and the database's other files"};
    case HostText::ServerPlaceholder:
        return {"postgresql://usuario@servidor/banco  ou  host=servidor dbname=banco",
                "postgresql://usuario@servidor/base  o  host=servidor dbname=base",
                "postgresql://user@server/database  or  host=server dbname=database"};
    case HostText::DemoPlace: return {"Fica em %1", "Queda en %1", "Goes to %1"};
    case HostText::DemoCreated: return {"Criado em %1", "Creada en %1", "Created in %1"};
    case HostText::DemoChosen:
        return {"Já existia em %1 e foi escolhido", "Ya existía en %1 y fue elegida", "Already in %1, and chosen"};
    case HostText::FolderEmpty:
        return {"Informe a pasta do banco de dados.", "Informe la carpeta de la base de datos.",
                "Enter the database's folder."};
    case HostText::FolderMissing:
        return {"A pasta '%1' não existe.", "La carpeta '%1' no existe.", "The folder '%1' does not exist."};
    case HostText::ServerEmpty:
        return {"Informe o texto de conexão com o servidor.", "Informe el texto de conexión con el servidor.",
                "Enter the server's connection string."};
    case HostText::NotServerString:
        return {"'%1' não é um texto de conexão com o servidor (postgresql://servidor/banco ou host=... dbname=...).",
                "'%1' no es un texto de conexión con el servidor (postgresql://servidor/base o host=... dbname=...).",
                "'%1' is not a server connection string (postgresql://server/database or host=... dbname=...)."};
    case HostText::ChooseFolderTitle:
        return {"Pasta do banco de dados", "Carpeta de la base de datos", "Database folder"};
    case HostText::PasswordTitle: return {"Korva R201 - senha", "Korva R201 - contraseña", "Korva R201 - password"};
    case HostText::PasswordLabel:
        // The line break in each literal puts the note about storage and ~/.pgpass on a second
        // line of the prompt.
        return {"Senha para %1\n(não é guardada; para não digitá-la, ponha-a em ~/.pgpass):",
                "Contraseña para %1\n(no se guarda; para no escribirla, póngala en ~/.pgpass):",
                "Password for %1\n(not stored; to type it no more, put it in ~/.pgpass):"};
    case HostText::RememberFailed:
        return {"A escolha do banco de dados não pôde ser guardada; ela será pedida de novo no próximo início.\n%1",
                "La elección de la base de datos no pudo guardarse; se pedirá de nuevo en el próximo inicio.\n%1",
                "The database choice could not be stored; it will be asked for again at the next start.\n%1"};
    }
    // Reached only for a HostText value outside the listed enumerators, since every case returns;
    // every language then gets an empty text.
    return {"", "", ""};
}

} // namespace

QString hostText(HostText text, int language) {
    // Language 3 gives index 2, English. A value of 0, 4 or any negative number falls back to
    // index 0, Portuguese, so the array is never indexed out of range.
    const std::size_t index = language >= 1 && language <= 3 ? std::size_t(language - 1) : 0;
    // The literals are decoded as UTF-8 so that accented letters such as those in 'não' come out
    // right.
    return QString::fromUtf8(textsOf(text)[index]);
}

} // namespace korva::host
