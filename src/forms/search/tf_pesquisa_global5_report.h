#pragma once

#include "parametros_pesquisa.h"
#include "wrapped_search_dialog.h"

#include <QStringList>

#include <functional>
#include <optional>

class QCheckBox;
class QAbstractButton;

namespace korva {

// A wrapped-query look-up driven by a parameter record: single choice, or
// several rows marked in a check column (the query's first column SEL), and
// an optional filter on an active/inactive flag column. Open never raises:
// an error before the choice returns nothing.
class TF_PesquisaGlobal5Report : public WrappedSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);

    // The grid's columns: the check column, nine data columns and the hidden
    // active flag.
    static constexpr int kGridColumns = 11;
    static constexpr int grdColunSelecionado = 0;
    static constexpr int grdAtivo = 10;

    TParametrosPesquisa parametrosPesquisa;

    QTableView* cxGrid1 = nullptr; // the grid (DBGrid1 of the shared code)
    QWidget* Panel3 = nullptr;
    QWidget* pnlAtivo = nullptr;
    QCheckBox* chkAtivos = nullptr;
    QCheckBox* chkInativos = nullptr;
    QWidget* pnlMultiplasSelecao = nullptr;
    QAbstractButton* b_SelecionarTodos = nullptr;
    QAbstractButton* b_DesmarcarTodos = nullptr;
    QAbstractButton* b_InverterSelecao = nullptr;

    // Single choice: one text, the ResultField-th column of the chosen row.
    // Multiple selection: the ResultField-th column after SEL of every marked
    // row in row order (of the only row, when the result has one). Nothing
    // when the dialog closes other than with OK or an error comes first.
    std::optional<QStringList> Open();

    void LimpaParametros() { parametrosPesquisa = TParametrosPesquisa(); }
    void MontaConsulta();
    void B_LocalizaClick() override;
    void cxGrid1DBTableView1DblClick();
    void b_SelecionarTodosClick() {
        marcaTodos([](bool) { return true; });
    }
    void b_DesmarcarTodosClick() {
        marcaTodos([](bool) { return false; });
    }
    void b_InverterSelecaoClick() {
        marcaTodos([](bool on) { return !on; });
    }
    // The text colour of a row: red for an inactive row while the activity
    // filter shows; invalid (the grid's black) otherwise.
    QColor corDaLinha(int row) const;

    db::Query& Query() { return query(); }
    // Closing other than with OK returns the parameters to their defaults.
    void done(int result) override;

protected:
    QStringList searchBaseLines() override;
    void appendAfterCondition(QStringList& lines) override;
    void FormShow() override;
    void afterOpen() override;
    void DBGrid1DblClick() override { cxGrid1DBTableView1DblClick(); }

private:
    // Sets every row's mark to mark(current mark), keeping the current row.
    void marcaTodos(const std::function<bool(bool)>& mark);
    int campoAtivo_ = -1; // field index of the active flag, -1 without
    int colunasVisiveis_ = kGridColumns - 1;
    bool ajustaColunas_ = false;
    bool multipla_ = false;
};

} // namespace korva
