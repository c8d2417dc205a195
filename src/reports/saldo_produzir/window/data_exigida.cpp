/*
 * Stops a report run on a date box that is blank or holds no real dd/MM/yyyy date, after showing a
 * message and focusing the box; a valid date returns normally.
 */
#include "data_exigida.h"

#include "date_edit.h"

#include "platform/exception.h"
#include "platform/ui/message_dialog_texts.h"

#include <QDate>

namespace korva {

void exigeData(DateEdit& campo, const QString& nome) {
    if (campo.isBlank()) {
        showStandardMessage(nome + QStringLiteral(" não Informada!"), MessageIcon::Information);
    } else if (!QDate::fromString(campo.text(), QStringLiteral("dd/MM/yyyy")).isValid()) {
        showStandardMessage(nome + QStringLiteral(" Inválida: ") + campo.displayText(), MessageIcon::Warning);
    } else {
        return;
    }
    campo.setFocus(Qt::OtherFocusReason);
    Abort();
}

} // namespace korva
