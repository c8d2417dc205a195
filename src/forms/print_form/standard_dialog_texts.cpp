#include "standard_dialog_texts.h"

namespace korva {

MessageDialogTexts standardDialogTexts(int language) {
    MessageDialogTexts t;
    switch (language) {
    case 2:
        t.warning = QStringLiteral("Advertencia");
        t.error = QStringLiteral("Error");
        t.information = QStringLiteral("Información");
        t.confirm = QStringLiteral("Confirmar");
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
        break; // the English texts are the defaults
    default:
        t.warning = QStringLiteral("Aviso");
        t.error = QStringLiteral("Erro");
        t.information = QStringLiteral("Informação");
        t.confirm = QStringLiteral("Confirmação");
        t.yes = QStringLiteral("&Sim");
        t.no = QStringLiteral("&Não");
        t.ok = QStringLiteral("OK");
        t.cancel = QStringLiteral("Cancelar");
        t.abort = QStringLiteral("&Abortar");
        t.retry = QStringLiteral("&Repetir");
        t.ignore = QStringLiteral("&Ignorar");
        t.all = QStringLiteral("&Todos");
        t.noToAll = QStringLiteral("N&ão para todos");
        t.yesToAll = QStringLiteral("Sim para &todos");
        t.help = QStringLiteral("A&juda");
        break;
    }
    return t;
}

} // namespace korva
