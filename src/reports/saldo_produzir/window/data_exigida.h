#pragma once

#include <QString>

namespace korva {

class DateEdit;

// Refuses a date field the report cannot read: blank ("<nome> não
// Informada!") or not a calendar date, such as 31/02/2024 or a box the mask
// left half filled ("<nome> Inválida: " and what the box shows). The box
// names the field, the focus goes to it and the run ends with the silent
// abort; a field holding a date passes untouched.
void exigeData(DateEdit& campo, const QString& nome);

} // namespace korva
