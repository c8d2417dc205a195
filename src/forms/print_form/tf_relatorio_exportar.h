#pragma once

#include "forms/base/tf_consult_form5.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace korva {

namespace db {
class Query;
}
namespace report {
class DataSource;
class Report;
} // namespace report

class TF_Print_Form5;

// The export window: a format (Excel or PDF) and a path, chosen by hand or
// through the save dialog, and Salvar, which exports through a print-form
// instance of its own (never shown). The window stays open after an export;
// the user closes it with Sair or Esc. The query and the report belong to the
// opener, which sets them before showing the window.
class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

    // Set by the opener before showing.
    db::Query* Q_Registro = nullptr;
    report::Report* ppRelatorio = nullptr;
    report::DataSource* Dados = nullptr; // the rows ppRelatorio prints
    qint32 NumeroTotalColunas = 0;       // kept for the opener, not used here

    QLabel* Label1;
    QComboBox* cxComboFormaExportar;
    QLabel* Label11;
    QLineEdit* caminho;
    QAbstractButton* b_arquivo;

    // Asks where to save (default extension xlsx) and puts the answer into caminho.
    void b_arquivoClick();
    // "Salvar": checks the path, then exports in the chosen format.
    void B_LocalizaClick() override;

protected:
    void FormShow() override;

private:
    void FormCreate();
    void FormDestroy();

    std::unique_ptr<TF_Print_Form5> impressao_; // performs the exports; never shown
};

} // namespace korva
