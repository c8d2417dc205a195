/*
 * Chooses the standard message dialogs' captions and button labels by language number. It starts
 * from MessageDialogTexts' own defaults and overwrites the labels for Spanish (2) or English (3).
 */
#include "standard_dialog_texts.h"

namespace korva {

MessageDialogTexts standardDialogTexts(int language) {
    MessageDialogTexts t;
    // Any number other than 2 or 3, including 1 and out-of-range values, returns the defaults
    // unchanged.
    switch (language) {
    case 2:
        t.warning = QStringLiteral("Advertencia");
        t.error = QStringLiteral("Error");
        t.information = QStringLiteral("Información");
        t.confirm = QStringLiteral("Confirmar");
        // The "&" before a letter makes that letter the button's Alt accelerator.
        t.yes = QStringLiteral("&Sí");
        t.no = QStringLiteral("&No");
        t.ok = QStringLiteral("OK");
        t.cancel = QStringLiteral("Cancelar");
        t.abort = QStringLiteral("&Abortar");
        t.retry = QStringLiteral("&Reintente");
        t.ignore = QStringLiteral("&Pasar por alto");
        t.all = QStringLiteral("&Todos");
        t.noToAll = QStringLiteral("N&o a todos");
        t.yesToAll = QStringLiteral("Sí a &todos");
        t.help = QStringLiteral("A&yuda");
        break;
    case 3:
        t.warning = QStringLiteral("Warning");
        t.error = QStringLiteral("Error");
        t.information = QStringLiteral("Information");
        t.confirm = QStringLiteral("Confirm");
        t.yes = QStringLiteral("&Yes");
        t.no = QStringLiteral("&No");
        t.ok = QStringLiteral("OK");
        t.cancel = QStringLiteral("Cancel");
        t.abort = QStringLiteral("&Abort");
        t.retry = QStringLiteral("&Retry");
        t.ignore = QStringLiteral("&Ignore");
        t.all = QStringLiteral("&All");
        t.noToAll = QStringLiteral("N&o to All");
        t.yesToAll = QStringLiteral("Yes to &All");
        t.help = QStringLiteral("&Help");
        break;
    default: break; // Portuguese: the defaults
    }
    return t;
}

} // namespace korva
