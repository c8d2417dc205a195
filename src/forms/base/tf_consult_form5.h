#pragma once

#include "tf_single_form5.h"

class QAbstractButton;

namespace korva {

class ConsultTableModel;

// A consult window: Localizar, Detalhes and Imprime buttons after Sair and a
// title-click sort for grids over queries. Descendants wire the buttons they
// use and call CliqueTitulo from their grids' title clicks.
class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);

    QWidget* ToolButton1;
    QAbstractButton* B_Localiza;
    QAbstractButton* b_detalhe;
    QAbstractButton* b_imprime;
    QAbstractButton* b_grafico;

    // Takes the focus off the active control, so its exit handler runs (and
    // may end the click); descendants call it first and then search.
    virtual void B_LocalizaClick();

    // Sorts the query behind `dataSource` by the field of grid column
    // `column`, ascending, keeping a search condition between the marker
    // lines; reopens the query and refreshes the grid. Database errors pass on.
    void CliqueTitulo(ConsultTableModel& dataSource, int column);

    // The lines of `sql` sorted by `fieldName` under the marker scheme.
    static QStringList linhasOrdenadas(QStringList sql, const QString& fieldName);
};

} // namespace korva
