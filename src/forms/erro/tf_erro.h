#pragma once

#include <QDialog>
#include <QString>

#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace korva {

// The module's error window: one borderless window, created at load and
// reused for every error. Translate is the module application's exception
// event once DBSync has run. An ordinary error shows the server's translation
// of its message and keeps the raw text for "Copiar informações técnicas"; an
// accounting-posting error (its message holds "CTB_ONLINE") lists the
// posting's inconsistencies instead and leaves this window unseen.
class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Image2;
    QPlainTextEdit* Memo1;
    QToolButton* SpeedButton1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;

    // The raw message of the last ordinary error shown (for database errors
    // with the statement and the engine's code after it).
    QString sMensagemTecnica;

    // Presents `E`. A translation the server cannot give (it is down, the
    // session is gone) leaves the message as it came. Not guarded otherwise:
    // a failure of one of the accounting statements leaves to the caller.
    void Translate(QObject* Sender, const std::exception& E);

    // Closes the window with the result OK (the OK button, Fechar, Enter).
    void SpeedButton1Click();
    // Puts the five lines of the technical information on the clipboard.
    void Copiarinformaestcnicas1Click();

    // The text of the message area as shown, lines joined by CR LF.
    QString textoExibido() const;
    // The clipboard layout: two banners, the text shown and the technical message, each line ended by CR LF.
    static QString informacoesTecnicas(const QString& exibida, const QString& tecnica);

private:
    void apresentaErroComum(const QString& mensagem, const QString& tecnica);
    void processaContabilizacao();
};

} // namespace korva
