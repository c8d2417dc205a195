#pragma once

#include "wrapped_search_dialog.h"

#include <QString>

namespace korva {

enum class pgStyle { pgSingle = 0, pgWordSearch = 1 };

// The shared single-choice look-up: shows the rows of a caller's query,
// searches and sorts them on the wrapped query's marker lines and returns one
// column of the chosen row. One instance (F_PesquisaGlobal5) serves every
// caller; what Open does not set (search word, case choice, the search
// button's state) stays as the previous use left it.
class TF_PesquisaGlobal5 : public WrappedSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    // The value of column ResultField (1-based) of the chosen row, or Null
    // when the dialog closes other than with OK. DefaultField and
    // DefaultOperator preselect the search column and operator (1-based);
    // OrderField, when not empty, sorts the rows by that column at start.
    Variant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                 const QString& OrderField);

    db::Query& Query() { return query(); }

protected:
    void afterOpen() override { QueryAfterOpen(); }
    void QueryAfterOpen() { hideRowIdColumns(); }
};

} // namespace korva
