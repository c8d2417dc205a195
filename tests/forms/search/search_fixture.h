#pragma once

#include "host_database_fixture.h"

#include "platform/ui/recording_message_box_service.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace korva::test {

// A fresh embedded host database with a few products whose descriptions
// carry the characters a search must treat as plain text.
class SearchDatabase : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static ConnectedDatabase& db();

    // (code, description) of every product, in code order.
    static const QList<QPair<int, QString>>& produtos();
    // Every product row and every table of the schema, as one text: equal
    // before and after a search means the search changed nothing.
    static QString estadoDoBanco();

protected:
    // Every message box of a test is recorded instead of shown; an error that
    // reaches the exception event shows here too.
    RecordingMessageBoxService caixas;
    ScopedMessageBoxService caixasDoTeste{caixas};

private:
    static std::unique_ptr<ConnectedDatabase> db_;
};

// Runs `step` inside the modal loop of `dialog` once it shows. A dialog left
// open by a failing step is closed after a while, so a test never hangs.
void quandoAberto(QDialog* dialog, const std::function<void()>& step);

// Types into a line edit the way a person does, then presses Enter there.
void digitaEPressionaEnter(QWidget* edit, const QString& text);

// Saves the window's picture under the build folder's screenshots.
QString salvaTela(QWidget* window, const QString& name);

// SQL's LIKE with "%" and "_" as wildcards, case-sensitive.
bool like(const QString& text, const QString& pattern);

} // namespace korva::test
