#pragma once

#include "tf_pesquisa_global5.h"

namespace korva {

// A wrapped-query look-up like the single-choice dialog, with its own
// operator order ("Contendo" first), a search button in the search panel
// that is always enabled, no ROWID treatment and no closing after a search:
// the user always chooses.
class TF_PesquisaGlobal2 : public WrappedSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    QAbstractButton* B_Pesquisa = nullptr; // the search button, in the search panel

    // The value of column ResultField (1-based) of the chosen row, or Null.
    // DefaultOperator counts in this dialog's operator order.
    Variant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    void B_PesquisaClick() { B_LocalizaClick(); }
    db::Query& Query() { return query(); }

protected:
    bool endsOnRowCount() const override { return false; }
    void Word_SearchChange() override {} // the button stays enabled
    void FormShow() override;
};

QStringList operadoresPesquisa2();

} // namespace korva
