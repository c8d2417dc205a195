/*
 * Fills the first-start dialog's WindowTranslation table. Each entry keys a widget by the object
 * name the dialog gives it, and an empty name stands for the window's own title. Every list holds
 * the Portuguese, Spanish and English text, in that order, matching languages 1, 2 and 3.
 */
#include "database_choice_texts.h"

#include "forms/print_form/window_translation.h"

namespace korva::host {

void addDatabaseChoiceTexts(WindowTranslation& t) {
    t.setCaption(QString(), {QStringLiteral("Korva R201 - banco de dados"),
                             QStringLiteral("Korva R201 - base de datos"), QStringLiteral("Korva R201 - database")});
    t.setCaption(QStringLiteral("intro"),
                 {QStringLiteral("Escolha o banco de dados em que o Korva R201 trabalha. A escolha fica guardada "
                                 "para os próximos inícios."),
                  QStringLiteral("Elija la base de datos con la que trabaja Korva R201. La elección queda guardada "
                                 "para los próximos inicios."),
                  QStringLiteral("Choose the database Korva R201 works on. The choice is kept for the next starts.")});
    t.setCaption(QStringLiteral("languageLabel"),
                 {QStringLiteral("&Idioma:"), QStringLiteral("&Idioma:"), QStringLiteral("&Language:")});
    t.setCaption(QStringLiteral("embedded"),
                 {QStringLiteral("Banco &embutido, numa pasta deste computador"),
                  QStringLiteral("Base de datos &embebida, en una carpeta de este ordenador"),
                  QStringLiteral("&Embedded database, in a folder of this computer")});
    t.setCaption(QStringLiteral("folderLabel"),
                 {QStringLiteral("&Pasta:"), QStringLiteral("&Carpeta:"), QStringLiteral("&Folder:")});
    // The & letters differ within each language. Portuguese uses P&rocurar because &Pasta already
    // takes P, which leaves I, e, P, r, d, S and T for that language.
    t.setCaption(QStringLiteral("browse"),
                 {QStringLiteral("P&rocurar..."), QStringLiteral("&Buscar..."), QStringLiteral("&Browse...")});
    t.setHint(QStringLiteral("browse"), {QStringLiteral("Escolher a pasta do banco de dados"),
                                         QStringLiteral("Elegir la carpeta de la base de datos"),
                                         QStringLiteral("Choose the database's folder")});
    t.setCaption(QStringLiteral("createDemo"),
                 {QStringLiteral("Criar o banco de &demonstração"), QStringLiteral("Crear la base de &demostración"),
                  QStringLiteral("Create the &demo database")});
    t.setHint(QStringLiteral("createDemo"),
              {QStringLiteral("Cria um banco com empresas, produtos e recebimentos de exemplo na sua pasta de dados"),
               QStringLiteral("Crea una base con empresas, productos y recepciones de ejemplo en su carpeta de datos"),
               QStringLiteral("Makes a database of sample companies, products and receipts in your data folder")});
    t.setCaption(QStringLiteral("server"),
                 {QStringLiteral("&Servidor PostgreSQL"), QStringLiteral("&Servidor PostgreSQL"),
                  QStringLiteral("PostgreSQL &server")});
    t.setCaption(QStringLiteral("connectionLabel"),
                 {QStringLiteral("&Texto de conexão:"), QStringLiteral("&Texto de conexión:"),
                  QStringLiteral("&Connection string:")});
    // This matches openStartDatabase, which uses a typed password for the current start only.
    t.setCaption(QStringLiteral("passwordNote"),
                 {QStringLiteral("A senha não é guardada: deixe-a em ~/.pgpass, ou ela será pedida a cada início."),
                  QStringLiteral("La contraseña no se guarda: déjela en ~/.pgpass, o se pedirá en cada inicio."),
                  QStringLiteral("The password is not stored: keep it in ~/.pgpass, or it is asked for at each "
                                 "start.")});
    // OK and Cancel are the button box's own buttons, named in buildButtons, so their captions
    // come from here too.
    t.setCaption(QStringLiteral("ok"), {QStringLiteral("OK"), QStringLiteral("Aceptar"), QStringLiteral("OK")});
    t.setCaption(QStringLiteral("cancel"),
                 {QStringLiteral("Cancelar"), QStringLiteral("Cancelar"), QStringLiteral("Cancel")});
}

} // namespace korva::host
