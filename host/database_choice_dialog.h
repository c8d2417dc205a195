#pragma once

#include "database_choice.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QDialogButtonBox;
class QLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korva {
class QtTranslations;
class WindowTranslation;
} // namespace korva

namespace korva::host {

// The first-start dialog: which database korva-host works on, an embedded
// database's folder (with an offer to create the demo database in the user's
// data folder) or a PostgreSQL connection string, and the language of the
// windows, which the dialog itself switches to at once. OK checks what was
// typed (a folder that exists, a connection string) and names the field that
// is wrong; opening the database is the caller's.
class DatabaseChoiceDialog final : public QDialog {
    Q_OBJECT
public:
    // `initial` fills the fields (the remembered choice, or the one that just
    // failed); `user` is the database user a demo database grants its companies.
    DatabaseChoiceDialog(const DatabaseChoice& initial, QString user, QWidget* parent = nullptr);
    ~DatabaseChoiceDialog() override;

    DatabaseChoice choice() const;
    int language() const;
    void accept() override;

    QComboBox* languageBox;
    QRadioButton* embedded;
    QLineEdit* folder;
    QPushButton* browse;
    QPushButton* createDemo;
    QLabel* demoPlace;
    QRadioButton* server;
    QLineEdit* connection;
    QLabel* passwordNote;
    QPushButton* ok;
    QPushButton* cancel;

private:
    // The dialog's rows, each made with its fields (kept in the members above).
    QLayout* buildLanguageRow();
    QLayout* buildKindFields();
    QDialogButtonBox* buildButtons();
    void setUpTranslation();
    void applyLanguage(int language);
    void follow();
    void chooseFolder();
    void makeDemoDatabase();
    void refuse(const QString& message, QWidget* field);

    QString user_;
    WindowTranslation* translation_;
    std::unique_ptr<QtTranslations> qtTexts_;
};

} // namespace korva::host
