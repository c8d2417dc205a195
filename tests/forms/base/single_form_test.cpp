// Esc, Sair and the Enter rule of single-record windows.
#include "forms/base/tf_single_form5.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace korva;

namespace {

// A record window with two edits, a memo and a grid of three columns, in that tab order.
class JanelaRegistro : public TF_Single_Form5 {
public:
    // Every control is a child of areaCliente(). They are created and added to one vertical layout
    // in the order code, name, memo, grid, and that order is the focus chain the Enter tests walk.
    JanelaRegistro() {
        auto* layout = new QVBoxLayout(areaCliente());
        edtCodigo = new QLineEdit(areaCliente());
        edtNome = new QLineEdit(areaCliente());
        memoObs = new QPlainTextEdit(areaCliente());
        grade = new QTableView(areaCliente());
        // Two rows and three columns give the grid test a last column (index 2) to wrap from.
        modelo.setRowCount(2);
        modelo.setColumnCount(3);
        grade->setModel(&modelo);
        for (QWidget* w : {static_cast<QWidget*>(edtCodigo), static_cast<QWidget*>(edtNome),
                           static_cast<QWidget*>(memoObs), static_cast<QWidget*>(grade)})
            layout->addWidget(w);
    }
    // Counts each call and then runs the base handler. The tests can then tell that Esc and the
    // button both went through B_SairClick rather than closing the window some other way.
    void B_SairClick() override {
        ++saidas;
        TF_Single_Form5::B_SairClick();
    }

    QLineEdit* edtCodigo;
    QLineEdit* edtNome;
    QPlainTextEdit* memoObs;
    QTableView* grade;
    QStandardItemModel modelo;
    int saidas = 0;
};

class SingleForm : public ::testing::Test {
protected:
    void SetUp() override {
        janela.show();
        // The key and mouse events the tests send need an active window. A failed assertion here
        // ends the test before its body runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    }
    JanelaRegistro janela;
};

} // namespace

// Esc on an edit must close the window by calling B_SairClick, so the counter reads 1 and the
// window is hidden.
TEST_F(SingleForm, EscClosesThroughSair) {
    janela.edtNome->setFocus();
    QTest::keyClick(janela.edtNome, Qt::Key_Escape);
    EXPECT_EQ(janela.saidas, 1);
    EXPECT_FALSE(janela.isVisible());
}

TEST_F(SingleForm, SairButtonCloses) {
    QTest::mouseClick(janela.B_Sair, Qt::LeftButton);
    EXPECT_EQ(janela.saidas, 1);
    EXPECT_FALSE(janela.isVisible());
}

TEST_F(SingleForm, EnterInAnEditMovesToTheNextControlWithoutTypingAnything) {
    janela.edtCodigo->setFocus();
    QTest::keyClicks(janela.edtCodigo, QStringLiteral("12"));
    QTest::keyClick(janela.edtCodigo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), janela.edtNome);
    // Return moves the focus but leaves the typed text as it was.
    EXPECT_EQ(janela.edtCodigo->text(), QStringLiteral("12"));
    QTest::keyClick(janela.edtNome, Qt::Key_Enter); // the keypad's Enter too
    EXPECT_EQ(QApplication::focusWidget(), janela.memoObs);
    EXPECT_TRUE(janela.isVisible()) << "Enter never closes the window";
}

TEST_F(SingleForm, EnterInAMemoBreaksTheLine) {
    janela.memoObs->setFocus();
    QTest::keyClicks(janela.memoObs, QStringLiteral("a"));
    QTest::keyClick(janela.memoObs, Qt::Key_Return);
    QTest::keyClicks(janela.memoObs, QStringLiteral("b"));
    EXPECT_EQ(janela.memoObs->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(QApplication::focusWidget(), janela.memoObs);
}

TEST_F(SingleForm, EnterInAGridMovesToTheNextColumnAndWrapsToTheFirst) {
    janela.grade->setFocus();
    // The grid starts at row 1, column 1. The first Return goes to column 2. The second Return
    // wraps to column 0 of the same row, not of the next row, and the focus stays in the grid.
    janela.grade->setCurrentIndex(janela.modelo.index(1, 1));
    QTest::keyClick(janela.grade, Qt::Key_Return);
    EXPECT_EQ(janela.grade->currentIndex(), janela.modelo.index(1, 2));
    QTest::keyClick(janela.grade, Qt::Key_Return);
    EXPECT_EQ(janela.grade->currentIndex(), janela.modelo.index(1, 0));
    EXPECT_EQ(QApplication::focusWidget(), janela.grade);
}
