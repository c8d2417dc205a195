#pragma once

#include <QString>

namespace korva::host {

// Texts korva-host's start-up shows outside the first-start dialog's
// captions (messages, prompts, places), in the module's three languages.
enum class HostText {
    StartErrorTitle,   // title of the box that says why the program cannot start
    FolderPlaceholder, // placeholder of the folder field
    ServerPlaceholder, // placeholder of the connection-string field
    DemoPlace,         // "%1": where the demo database is created
    DemoCreated,       // "%1": where it was created
    DemoChosen,        // "%1": an existing demo database, chosen
    FolderEmpty,       // no folder typed
    FolderMissing,     // "%1": a folder that does not exist
    ServerEmpty,       // no connection string typed
    NotServerString,   // "%1": text that is not a connection string
    ChooseFolderTitle, // title of the folder picker
    PasswordTitle,     // title of the password prompt
    PasswordLabel,     // "%1": the server, as shown (without password)
    RememberFailed,    // "%1": why the choice could not be stored
};

// The text in `language` (1 Portuguese, 2 Spanish, 3 English; others give Portuguese).
QString hostText(HostText text, int language);

} // namespace korva::host
