#pragma once

#include "tf_global_form5.h"

class QAction;
class QMenu;
class QAbstractButton;

namespace korva {

// A closable, sizeable window: the Sair button, Esc to close (through the
// window's pop-up menu) and the Enter rule: outside data grids and multi-line
// boxes Enter moves to the next control; in a data grid it moves to the next
// column, wrapping to the first; in a multi-line box it breaks the line.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);
    ~TF_Single_Form5() override;

    QAbstractButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

    // Closes the window.
    virtual void B_SairClick();
    // Clicks B_Sair, so Esc and the button share one handler.
    void Sair1Click();

protected:
    // Descendants run these first from their own. FormCreate runs in the
    // constructor (lets the application process pending events), FormShow
    // each time the window is shown, FormDestroy in the destructor.
    void FormCreate();
    virtual void FormShow();
    void FormDestroy();
    // Called for every key press aimed at a control of this window before the
    // control sees it (key preview); setting `key` to 0 consumes the key.
    virtual void FormKeyPress(QObject* sender, int& key);

    void showEvent(QShowEvent* event) override;
    // Enter never presses a default button here: it is the field-to-field key.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace korva
