/*
 * Fills a window translation table with the print form's window caption and its toolbar buttons'
 * captions and hints, each given as Portuguese, Spanish and English in that order. It also
 * registers a hook that passes the applied language to standardDialogTexts, so the standard
 * message dialogs switch language with the window.
 */
#include "print_form_texts.h"

#include "standard_dialog_texts.h"
#include "window_translation.h"

namespace korva {

void addPrintFormTexts(WindowTranslation& t) {
    // An empty control name addresses the window itself, so this entry sets the window title.
    t.setCaption(QString(), {QStringLiteral("Relatorio"), QStringLiteral("Reporte"), QStringLiteral("Report")});
    // The "&" marks the next letter as the Alt accelerator, as Alt+V does for &Visualiza.
    t.setCaption(QStringLiteral("B_Visualiza"),
                 {QStringLiteral("&Visualiza"), QStringLiteral("&Ver"), QStringLiteral("&View")});
    t.setHint(QStringLiteral("B_Visualiza"),
              {QStringLiteral("Exibir o relatório em vídeo"), QStringLiteral("Vea el informe en video"),
               QStringLiteral("View the report on video")});
    t.setCaption(QStringLiteral("B_Imprime"),
                 {QStringLiteral("&Imprime"), QStringLiteral("&Imprime"), QStringLiteral("&Print")});
    t.setHint(QStringLiteral("B_Imprime"), {QStringLiteral("Imprimir o relatório"),
                                            QStringLiteral("Imprimir el informe"), QStringLiteral("Print the report")});
    // In English Alt+X is Exit's and Alt+P Print's, so Export takes Alt+O.
    t.setCaption(QStringLiteral("B_Exportar"),
                 {QStringLiteral("E&xportar"), QStringLiteral("E&xportar"), QStringLiteral("Exp&ort")});
    t.setHint(QStringLiteral("B_Exportar"),
              {QStringLiteral("Exportar"), QStringLiteral("Exportar"), QStringLiteral("Export")});
    t.setCaption(QStringLiteral("B_Envia"),
                 {QStringLiteral("&Envia"), QStringLiteral("&Envia"), QStringLiteral("&Send")});
    t.setHint(QStringLiteral("B_Envia"),
              {QStringLiteral("Enviar E-mail"), QStringLiteral("Enviar correo"), QStringLiteral("Send E-mail")});
    t.setCaption(QStringLiteral("B_Sair"),
                 {QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit")});
    t.setHint(QStringLiteral("B_Sair"), {QStringLiteral("Fechar a janela"), QStringLiteral("Cierre la ventana"),
                                         QStringLiteral("Close the window")});
    // The hook receives the language number being applied and installs the matching message-dialog
    // texts, where 2 is Spanish, 3 is English and any other number gives Portuguese.
    t.setOnApply([](int language) { setMessageDialogTexts(standardDialogTexts(language)); });
}

} // namespace korva
