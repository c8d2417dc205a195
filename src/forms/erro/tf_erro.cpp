/*
 * Builds a fixed 479×208 borderless dialog from painted pictures, a read-only message area, an OK
 * button and a pop-up menu. Translate is the entry point: a message holding CTB_ONLINE goes to
 * processaContabilizacao, and any other goes to apresentaErroComum. That method stores the
 * technical text in sMensagemTecnica, shows the database's translation of the message and runs the
 * dialog modally. The copy action later joins the text shown with sMensagemTecnica into the
 * clipboard layout.
 */
#include "tf_erro.h"

#include "erro_imagens.h"

#include "platform/db/database_error.h"
#include "platform/db/query.h"
#include "platform/exception.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/guarded.h"
#include "platform/ui/popup_menu_builder.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>

namespace korva {

namespace {

const QColor kAzulMarinho(0, 0, 128);
const QString kCrLf = QStringLiteral("\r\n");

QString mensagemDe(const std::exception& e) {
    // The framework Exception's own message is used in preference to what(); what() from any other
    // exception is decoded as UTF-8.
    if (const auto* k = dynamic_cast<const Exception*>(&e)) return k->message();
    return QString::fromUtf8(e.what());
}

QString tecnicaDe(const std::exception& e) {
    // Only a database error supplies a separate technical text; any other error repeats its
    // message.
    if (const auto* d = dynamic_cast<const db::DatabaseError*>(&e)) return d->technicalText();
    return mensagemDe(e);
}

} // namespace

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(479, 208);
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, Qt::white);
    setPalette(fundo);
    setAutoFillBackground(true);

    // Created first and covering the whole window, so every later child is stacked above it.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setPixmap(fundoJanelaErro(QSize(479, 208)));

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    // The icon sits at x 164, in the white area right of the 140 px band. Its translucent
    // background lets the card show round the disc.
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setAttribute(Qt::WA_TranslucentBackground);
    Image2->setPixmap(iconeErro(QSize(53, 57)));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // The message area starts below the rule painted at y 64.
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    QPalette texto = Memo1->palette();
    texto.setColor(QPalette::Text, kAzulMarinho);
    texto.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(texto);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("&OK"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    QFont negrito = font();
    negrito.setBold(true);
    SpeedButton1->setFont(negrito);
    QPalette botao = SpeedButton1->palette();
    botao.setColor(QPalette::ButtonText, kAzulMarinho);
    SpeedButton1->setPalette(botao);
    connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });

    PopupMenuBuilder menu(this, QStringLiteral("PopupMenu1"));
    PopupMenu1 = menu.menu();
    Copiarinformaestcnicas1 =
        menu.item(QStringLiteral("Copiarinformaestcnicas1"), QStringLiteral("Copiar informações técnicas"),
                  QKeySequence(), [this] { Copiarinformaestcnicas1Click(); });
    Fechar1 = menu.item(QStringLiteral("Fechar1"), QStringLiteral("Fechar"), QKeySequence(Qt::Key_Return),
                        [this] { SpeedButton1Click(); });
    // Both Enter keys close the window without opening the menu; the other
    // item's keys work only in the menu.
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    addAction(Fechar1);
    // The menu opens from the message area's context menu.
    popUpOnContextMenu(PopupMenu1, Memo1);
}

void TF_Erro::Translate(QObject* /*Sender*/, const std::exception& E) {
    const QString mensagem = mensagemDe(E);
    // The check is case-sensitive and looks at the message, not the technical text.
    if (mensagem.contains(QStringLiteral("CTB_ONLINE"), Qt::CaseSensitive)) {
        processaContabilizacao();
        return;
    }
    apresentaErroComum(mensagem, tecnicaDe(E));
}

void TF_Erro::apresentaErroComum(const QString& mensagem, const QString& tecnica) {
    sMensagemTecnica = tecnica;
    QString traduzida;
    try {
        db::Query q(QStringLiteral("Data_Base"));
        q.setText(QStringLiteral("select korva.pkg_erro.mensagem_erro(:1) mensagem from dual"));
        // The bind variable :1 in the statement is addressed by the name "1".
        q.paramByName(QStringLiteral("1")).setAsString(mensagem);
        q.open();
        traduzida = q.fieldByName(QStringLiteral("mensagem")).asString();
    } catch (const db::DatabaseError&) {
        // The server cannot translate (it is down, or the session is gone):
        // the message is shown as it came rather than not at all.
        traduzida = mensagem;
    }
    // CR LF pairs are replaced first and lone CRs after, so "a\r\nb" gets one line break, not two.
    traduzida.replace(kCrLf, QStringLiteral("\n"));
    traduzida.replace(u'\r', u'\n');
    Memo1->setPlainText(traduzida);

    // An error raised while this window is already up (from a handler its
    // own loop runs) replaces the text; the window is not opened twice.
    if (isVisible()) return;
    // Centred on the screen's available area only when the window opens, so a replaced text never
    // moves it.
    if (QScreen* tela = screen()) move(tela->availableGeometry().center() - rect().center());
    // Shown modal, in front and active, so that Enter closes it at once.
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    // exec returns when SpeedButton1Click calls done.
    exec();
}

void TF_Erro::SpeedButton1Click() { done(QDialog::Accepted); }

QString TF_Erro::textoExibido() const {
    QString texto = Memo1->toPlainText();
    texto.replace(u'\n', kCrLf);
    return texto;
}

QString TF_Erro::informacoesTecnicas(const QString& exibida, const QString& tecnica) {
    // For example, shown text "X" and technical text "Y" give the first banner, "X", an empty
    // line, the second banner and "Y", each ended by CR LF.
    return QStringLiteral("****** Mensagem Exibida ******") + kCrLf + exibida + kCrLf + kCrLf +
           QStringLiteral("****** Mensagem Técnica ******") + kCrLf + tecnica + kCrLf;
}

void TF_Erro::Copiarinformaestcnicas1Click() {
    // Every line of the layout ends in CR LF, the technical text's own lines too.
    QString tecnica = sMensagemTecnica;
    // Collapsing CR LF first stops the next replacement from producing CR CR LF. For example,
    // "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    tecnica.replace(kCrLf, QStringLiteral("\n"));
    tecnica.replace(u'\n', kCrLf);
    clipboardService().setText(informacoesTecnicas(textoExibido(), tecnica));
}

} // namespace korva
