#pragma once

#include "query_table_model.h"
#include "search_toolbar.h"

#include "platform/db/query.h"
#include "platform/variant.h"

#include <QDialog>

#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QAbstractButton;

namespace korva {

// The look-up in which the caller writes the whole query with a parameter
// named WordSearch and the dialog only gives that parameter its value: the
// search word travels as a bound value, never as statement text. Titles
// sort by OrdenaPorTitulo (a second click on the same title sorts descending).
class TF_PesquisaGlobal : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal() override;

    search::ToolbarStrip toolbar;
    QAbstractButton* B_OK = nullptr;
    QAbstractButton* B_Cancela = nullptr;
    QAbstractButton* B_Tabela = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // Conteúdo
    QRadioButton* RadioButton2 = nullptr; // Iniciado por
    QRadioButton* RadioButton3 = nullptr; // Finalizado por
    QLineEdit* Word_Search = nullptr;
    QAbstractButton* B_Pesquisa = nullptr;
    QTableView* DBGrid1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Pesquisar2 = nullptr;

    // Set by the caller before Open; kept between uses.
    int ResultField = 1;
    bool WordSearch = true;
    QWidget* TableForm = nullptr; // kept for callers; the dialog does not use it

    // The caller closes Query, sets its text (with :WordSearch where a search
    // applies), ResultField and WordSearch, then calls Open: the value of
    // column ResultField of the chosen row, or Null.
    db::Query& Query() { return query_; }
    Variant Open();
    // Column `index` (1-based) of the row chosen by the last OK.
    Variant GetResults(int index) const;

    void B_PesquisaClick();
    void B_OKClick() { done(QDialog::Accepted); }
    void B_CancelaClick() { done(QDialog::Rejected); }
    void Pesquisar2Click();
    void DBGrid1TitleClick(int column);
    QueryTableModel& model() { return *model_; }

protected:
    void FormShow();
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setWordParameter();
    void reopen();

    db::Query query_;
    QueryTableModel* model_ = nullptr;
    std::vector<Variant> Results;
};

} // namespace korva
