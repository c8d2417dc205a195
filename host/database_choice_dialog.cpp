/*
 * Builds the first-start database dialog, keeps its texts in the chosen language and checks the
 * fields before it closes. The constructor makes the rows, and the build methods store their
 * widgets in the public members. It then hooks up a WindowTranslation keyed by object name, so the
 * language box retranslates everything at once. The two kind buttons share one exclusive group,
 * and follow() enables only the chosen kind's fields. choice() reads the fields into a
 * DatabaseChoice; accept() checks it, warns through refuse() and focuses the wrong field, and
 * closes the dialog only when every check passes.
 */
#include "database_choice_dialog.h"

#include "database_choice_texts.h"
#include "demo_database_offer.h"
#include "host_texts.h"

#include "forms/print_form/standard_dialog_texts.h"
#include "forms/print_form/window_translation.h"
#include "platform/db/postgres/postgres_driver.h"
#include "platform/exception.h"
#include "platform/i18n/qt_translations.h"
#include "platform/ui/message_dialog_texts.h"
#include "platform/ui/wait_cursor.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korva::host {

namespace {

// The object name is the key under which addDatabaseChoiceTexts gives the label its caption, so
// renaming it leaves the label without text.
QLabel* namedLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Names a widget made elsewhere and returns it, so a member can be assigned and named in one line.
template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

DatabaseChoiceDialog::DatabaseChoiceDialog(const DatabaseChoice& initial, QString user, QWidget* parent)
    : QDialog(parent), user_(std::move(user)), qtTexts_(std::make_unique<QtTranslations>()) {
    setObjectName(QStringLiteral("DatabaseChoiceDialog"));
    auto* intro = namedLabel("intro", this);
    intro->setWordWrap(true);

    // The build methods run here, before setTabOrder below, because they create the widgets it
    // orders.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(buildLanguageRow());
    layout->addSpacing(6);
    layout->addLayout(buildKindFields());
    layout->addStretch(1);
    layout->addWidget(buildButtons());

    // Top to bottom; the fields of the kind not chosen are disabled and skipped.
    setTabOrder(languageBox, embedded);
    setTabOrder(embedded, folder);
    setTabOrder(folder, browse);
    setTabOrder(browse, createDemo);
    setTabOrder(createDemo, server);
    setTabOrder(server, connection);
    setTabOrder(connection, ok);
    setTabOrder(ok, cancel);

    // The translation must exist before applyLanguage below, which calls through translation_.
    setUpTranslation();
    const bool isServer = initial.kind == DatabaseChoice::Kind::Server;
    (isServer ? server : embedded)->setChecked(true);
    (isServer ? connection : folder)->setText(initial.location);
    // A language outside 1..3 falls back to Portuguese: language 2 gives index 1, and language 0
    // or 4 gives index 0.
    languageBox->setCurrentIndex(initial.language >= 1 && initial.language <= 3 ? initial.language - 1 : 0);
    applyLanguage(language());

    connect(languageBox, &QComboBox::currentIndexChanged, this, [this] { applyLanguage(language()); });
    // Only embedded is watched: the two buttons are exclusive in one group, so checking server
    // also untoggles embedded and still calls follow.
    connect(embedded, &QRadioButton::toggled, this, &DatabaseChoiceDialog::follow);
    connect(browse, &QPushButton::clicked, this, &DatabaseChoiceDialog::chooseFolder);
    connect(createDemo, &QPushButton::clicked, this, &DatabaseChoiceDialog::makeDemoDatabase);
    // The buttons were checked before follow was connected, so the enabled state is set here once
    // by hand.
    follow();
    setMinimumWidth(680);
    (isServer ? connection : folder)->setFocus();
}

QLayout* DatabaseChoiceDialog::buildLanguageRow() {
    languageBox = named(new QComboBox(this), "languageBox");
    // Each language named in itself, so a person finds theirs whatever is shown.
    languageBox->addItems({QStringLiteral("Português"), QStringLiteral("Español"), QStringLiteral("English")});
    auto* languageLabel = namedLabel("languageLabel", this);
    languageLabel->setBuddy(languageBox);

    auto* row = new QHBoxLayout;
    row->addWidget(languageLabel);
    row->addWidget(languageBox);
    row->addStretch(1);
    return row;
}

QLayout* DatabaseChoiceDialog::buildKindFields() {
    embedded = named(new QRadioButton(this), "embedded");
    folder = named(new QLineEdit(this), "folder");
    auto* folderLabel = namedLabel("folderLabel", this);
    folderLabel->setBuddy(folder);
    browse = named(new QPushButton(this), "browse");
    // Not auto-default, so with focus on this button Enter still presses OK, the dialog's default.
    browse->setAutoDefault(false);
    createDemo = named(new QPushButton(this), "createDemo");
    createDemo->setAutoDefault(false);
    demoPlace = namedLabel("demoPlace", this);
    demoPlace->setWordWrap(true);
    demoPlace->setTextInteractionFlags(Qt::TextSelectableByMouse);

    server = named(new QRadioButton(this), "server");
    connection = named(new QLineEdit(this), "connection");
    auto* connectionLabel = namedLabel("connectionLabel", this);
    connectionLabel->setBuddy(connection);
    passwordNote = namedLabel("passwordNote", this);
    passwordNote->setWordWrap(true);

    auto* kinds = new QButtonGroup(this);
    kinds->addButton(embedded);
    kinds->addButton(server);

    // The fields of a kind sit under its button, indented.
    auto* grid = new QGridLayout;
    // Column 0 is only a 20-pixel indent under the radio buttons, column 2 (the fields) takes the
    // extra width, and row 4 is an empty gap between the two kinds.
    grid->setColumnMinimumWidth(0, 20);
    grid->setColumnStretch(2, 1);
    grid->addWidget(embedded, 0, 0, 1, 4);
    grid->addWidget(folderLabel, 1, 1);
    grid->addWidget(folder, 1, 2);
    grid->addWidget(browse, 1, 3);
    grid->addWidget(createDemo, 2, 2, Qt::AlignLeft);
    grid->addWidget(demoPlace, 3, 2, 1, 2);
    grid->setRowMinimumHeight(4, 10);
    grid->addWidget(server, 5, 0, 1, 4);
    grid->addWidget(connectionLabel, 6, 1);
    grid->addWidget(connection, 6, 2, 1, 2);
    grid->addWidget(passwordNote, 7, 2, 1, 2);
    return grid;
}

QDialogButtonBox* DatabaseChoiceDialog::buildButtons() {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok = named(buttons->button(QDialogButtonBox::Ok), "ok");
    ok->setDefault(true);
    cancel = named(buttons->button(QDialogButtonBox::Cancel), "cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &DatabaseChoiceDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DatabaseChoiceDialog::reject);
    return buttons;
}

void DatabaseChoiceDialog::setUpTranslation() {
    // Owned by the dialog as its Qt parent. The hook below runs on each apply for texts that are
    // not captions of named widgets: the standard message boxes, Qt's own texts, the placeholders
    // and the demo folder line.
    translation_ = new WindowTranslation(this);
    addDatabaseChoiceTexts(*translation_);
    translation_->setOnApply([this](int language) {
        setMessageDialogTexts(standardDialogTexts(language));
        qtTexts_->setLanguage(language);
        folder->setPlaceholderText(hostText(HostText::FolderPlaceholder, language));
        connection->setPlaceholderText(hostText(HostText::ServerPlaceholder, language));
        demoPlace->setText(hostText(HostText::DemoPlace, language).arg(demoDatabaseFolder()));
        QDialog::layout()->activate(); // the labels' new widths now, not at the next turn of the event loop
    });
}

// Defined here, where QtTranslations is a complete type, as std::unique_ptr needs for its deleter.
DatabaseChoiceDialog::~DatabaseChoiceDialog() = default;

// Indexes 0, 1 and 2 map to languages 1, 2 and 3, the order of the items in buildLanguageRow and
// of DatabaseChoice.language.
int DatabaseChoiceDialog::language() const { return languageBox->currentIndex() + 1; }

DatabaseChoice DatabaseChoiceDialog::choice() const {
    DatabaseChoice c;
    c.kind = server->isChecked() ? DatabaseChoice::Kind::Server : DatabaseChoice::Kind::Embedded;
    // A folder is cleaned, so " /data//korva/ " becomes "/data/korva"; a connection string is only
    // trimmed.
    c.location = server->isChecked() ? connection->text().trimmed() : QDir::cleanPath(folder->text().trimmed());
    // An empty folder field always gives an empty location, which accept refuses.
    if (!server->isChecked() && folder->text().trimmed().isEmpty()) c.location.clear();
    c.language = language();
    return c;
}

void DatabaseChoiceDialog::applyLanguage(int language) { translation_->apply(language); }

// Only the chosen kind's fields take input.
void DatabaseChoiceDialog::follow() {
    const bool isEmbedded = embedded->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(folder), static_cast<QWidget*>(browse), static_cast<QWidget*>(createDemo),
                       static_cast<QWidget*>(demoPlace)})
        w->setEnabled(isEmbedded);
    connection->setEnabled(!isEmbedded);
    passwordNote->setEnabled(!isEmbedded);
}

void DatabaseChoiceDialog::chooseFolder() {
    const QString chosen =
        QFileDialog::getExistingDirectory(this, hostText(HostText::ChooseFolderTitle, language()), folder->text());
    // Cancelling the folder dialog returns an empty string, and the field keeps its text.
    if (!chosen.isEmpty()) folder->setText(QDir::toNativeSeparators(chosen));
}

void DatabaseChoiceDialog::makeDemoDatabase() {
    const QString target = demoDatabaseFolder();
    try {
        // If the demo folder already holds a host database, it is chosen as it is and not created
        // again.
        if (holdsHostDatabase(target)) {
            demoPlace->setText(hostText(HostText::DemoChosen, language()).arg(target));
        } else {
            const WaitCursor wait;
            createDemoDatabaseIn(target, user_);
            demoPlace->setText(hostText(HostText::DemoCreated, language()).arg(target));
        }
    } catch (const Exception& e) {
        // On failure the folder field keeps its text, and focus goes back to the button.
        refuse(e.message(), createDemo);
        return;
    }
    // Focus moves to OK so that Enter accepts the demo folder.
    folder->setText(target);
    ok->setFocus();
}

void DatabaseChoiceDialog::refuse(const QString& message, QWidget* field) {
    showStandardMessage(message, MessageIcon::Warning);
    field->setFocus();
}

// The button box's accepted signal calls this override, so the dialog closes only when every check
// passes; each refusal returns early and leaves the dialog open.
void DatabaseChoiceDialog::accept() {
    const DatabaseChoice c = choice();
    const int l = language();
    if (c.kind == DatabaseChoice::Kind::Embedded) {
        if (c.location.isEmpty()) return refuse(hostText(HostText::FolderEmpty, l), folder);
        if (!QFileInfo(c.location).isDir()) return refuse(hostText(HostText::FolderMissing, l).arg(c.location), folder);
    } else {
        if (c.location.isEmpty()) return refuse(hostText(HostText::ServerEmpty, l), connection);
        if (!db::isServerConnectionString(c.location))
            return refuse(hostText(HostText::NotServerString, l).arg(db::withoutPassword(c.location)), connection);
    }
    QDialog::accept();
}

} // namespace korva::host
