#pragma once

#include "forms/base/tf_single_form5.h"

#include "platform/db/query.h"
#include "platform/report/report.h"

#include <QPointer>

class QLabel;
class QPrinter;
class QTableView;
class QAbstractButton;

namespace korva {

class ConsultTableModel;

// The accounting inconsistencies of a failed posting: a grid over
// Q_Inconsistencia (six columns, the description cut at 250 characters, a
// footer counting the rows) and the printed list (Relatorio, the whole
// description), sent straight to the printer by B_Imprime. The query is
// opened when the window is created.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QAbstractButton* B_Imprime;
    QWidget* cxGrid1;
    QTableView* cxGrid1DBTableView1;
    QLabel* cxGrid1Rodape; // the footer: "Total:" and the row count under "Empresa"
    db::Query Q_Inconsistencia;
    ConsultTableModel* DS_Inconsistencia;
    report::Report Relatorio;

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // Closes and reopens the query, so the grid shows what was recorded since.
    void reabreInconsistencias();

    void B_ImprimeClick();
    void RelatorioBeforePrint();
    // Prints Relatorio on `printer` from the grid's rows; returns the page count.
    int imprimeEm(QPrinter& printer);

    // "Total:1.234" (the mask "Total:,0"): the count with the thousands separator of the settings in use.
    static QString textoTotal(int linhas);

protected:
    void FormShow() override;

private:
    void FormCreate();
    void atualizaRodape();
};

// The window of the accounting error being handled, while it is handled.
extern QPointer<TF_ProcessarContabilizacaoInconsistencia> F_ProcessarContabilizacaoInconsistencia;

} // namespace korva
