#pragma once

#include <QPixmap>
#include <QSize>

namespace korva {

// The error window's pictures, drawn rather than shipped as files: the
// background (a white card with a navy band on the left and a thin frame)
// and the error icon (a red disc with a white exclamation mark).
QPixmap fundoJanelaErro(QSize size);
QPixmap iconeErro(QSize size);

} // namespace korva
