#pragma once

#include "query_table_model.h"
#include "search_condition.h"
#include "search_toolbar.h"

#include "platform/db/query.h"
#include "platform/variant.h"

#include <QDialog>
#include <QStringList>

#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QAbstractButton;
class QVBoxLayout;
class QWidget;

namespace korva {

// The popup menu items whose names and captions differ between the search
// dialogs; the defaults are those of the wrapped-query dialogs.
struct SearchMenuNames {
    QString pesquisar1Caption = QStringLiteral("&Localizar"); // the F3 item of PopupMenu1
    QString separatorName = QStringLiteral("N1");             // the line under it
    QString localizarName = QStringLiteral("Localizar1");     // the Enter item of PopupMenu2
    QString localizarCaption = QStringLiteral("Localizar");
};

// What the search dialogs that wrap a caller's query share: the toolbar, the
// search panel (column, operator, word, case), the grid over the query, the
// menus and keys (Enter OK, Esc Cancel, F3 search; Enter in the search box
// searches and moves to the grid), the search and the title-click sort on the
// marker lines. Each dialog says how it differs through the virtuals below.
// Component names are those the dialogs have always had.
class WrappedSearchDialog : public QDialog {
    Q_OBJECT
public:
    ~WrappedSearchDialog() override;

    search::ToolbarStrip toolbar;
    QAbstractButton* B_OK = nullptr;
    QAbstractButton* B_Cancela = nullptr;
    QAbstractButton* B_Localiza = nullptr; // the search button (B_Pesquisa in some dialogs)
    QAbstractButton* B_Tabela = nullptr;
    QWidget* Panel1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    QTableView* DBGrid1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Localizar1 = nullptr;
    // 1 while the search panel is in use, 0 otherwise.
    int Tag = 0;

    db::Query& query() { return query_; }

    // Values for parameters of the caller's statement (":name"), bound on
    // every opening of the wrapped query, so a caller's value never travels
    // inside the statement text. Set before Open; they replace the earlier
    // ones and stay until replaced.
    void setParametros(std::vector<std::pair<QString, Variant>> valores) { parametros_ = std::move(valores); }
    QueryTableModel& model() { return *model_; }
    const QueryTableModel& model() const { return *model_; }

    // Handlers, public so that menus, keys and callers reach the same code.
    void B_OKClick();
    void B_CancelaClick();
    void OK1Click() { B_OKClick(); }
    void Cancela1Click() { B_CancelaClick(); }
    virtual void DBGrid1DblClick() { B_OKClick(); }
    void Pesquisar1Click();
    void Localizar1Click();
    // Runs the search on the chosen column; a result of several rows ends
    // with the silent abort (the dialog stays open on the first row), one row
    // closes the dialog with OK, none leaves an empty grid.
    virtual void B_LocalizaClick();
    virtual void DBGrid1TitleClick(int column);
    virtual void Word_SearchChange();

    // The grid's current row (-1 without rows) and a move to a row.
    int currentRow() const;
    void setCurrentRow(int row);
    // The value of a field (0-based over the query's fields) on a row;
    // raises an index error for a field the query does not have.
    Variant valueAt(int row, int field);
    search::CaseMode caseMode() const;

protected:
    // Closes the query when the scope ends, on every way out.
    class QueryCloser {
    public:
        explicit QueryCloser(db::Query& query) : query_(query) {}
        ~QueryCloser() { query_.close(); }
        QueryCloser(const QueryCloser&) = delete;
        QueryCloser& operator=(const QueryCloser&) = delete;

    private:
        db::Query& query_;
    };

    // `queryName` is the query component's name (Query, QueryConsulta).
    WrappedSearchDialog(const QString& objectName, const QString& queryName, QWidget* parent,
                        const SearchMenuNames& menuNames = {});

    // Builds the toolbar, search panel and grid into the window; the
    // dialog adds its own buttons through `toolbar` between the calls.
    void buildToolbarStart(bool searchButtonInToolbar = true);
    void buildBody();
    // The grid alone, under whatever the window holds so far: for a dialog
    // whose search panel is its own (it sets Panel1 and Word_Search, whose
    // Enter then searches through B_LocalizaClick).
    void buildGrid();
    QVBoxLayout* windowLayout() const { return layout_; }
    QVBoxLayout* panelLayout() const { return panelLayout_; }

    // Replaces the query's lines, opens it and refills the grid.
    void openLines(const QStringList& lines);
    // What Open does before the dialog shows: wraps `SQL` with the marker
    // lines (and `OrderField`'s order), opens it, shows or hides the search
    // panel and, with it, preselects the search column and operator.
    void abreConsulta(const QString& SQL, int DefaultField, int DefaultOperator, bool wordSearch,
                      const QString& OrderField);
    void reopen();
    // Fills the column list with the query's field names.
    void fillFieldList();
    // Selects the 1-based entries of both lists (nothing beyond their ends).
    void selectDefaults(int defaultField, int defaultOperator);
    // The case-folded search condition line for the chosen column, operator and word.
    QString currentConditionLine() const;

    // Hooks of the search: the lines the condition goes into, what follows
    // it, and whether the number of rows found ends it (one row closes the
    // dialog with OK, several end with the silent abort).
    virtual QStringList searchBaseLines() { return query_.sql(); }
    virtual void appendAfterCondition(QStringList&) {}
    virtual bool endsOnRowCount() const { return true; }
    // Just before a one-row search closes the dialog with OK.
    virtual void beforeSingleRowClose() {}
    // Whether moving the current row also selects it (not in grids that
    // choose several rows, whose selection is the user's alone).
    bool selectsCurrentRow = true;
    // Room added to each column after the grid fits them to their contents.
    int columnPadding = 8;
    // After every opening of the query (the grid has its rows).
    virtual void afterOpen() {}
    // Focus on show, by the search panel's use.
    virtual void FormShow();

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Widens the window, never below its design width nor beyond nine tenths
    // of the screen, so that the grid's columns show whole when it opens.
    void fitWidthToColumns();

    // Hides every grid column whose field is named ROWID (any case).
    void hideRowIdColumns();
    // Removes the ROWID entry (the last one) from the column list, keeping a
    // sensible selection: the entry that takes its place, or the one before.
    void removeRowIdEntry();

private:
    void buildSearchPanel();

    db::Query query_;
    std::vector<std::pair<QString, Variant>> parametros_;
    int designWidth_ = 0; // the width before the first Open
    QueryTableModel* model_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    QVBoxLayout* panelLayout_ = nullptr;
};

// The operators in the order of the single-choice dialog.
QStringList operadoresPesquisa();

} // namespace korva
