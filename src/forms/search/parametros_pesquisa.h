#pragma once

#include "tf_pesquisa_global5.h"

#include <QString>

namespace korva {

// What a caller hands TF_PesquisaGlobal5Report before each Open; the dialog
// returns to these defaults after every use.
struct TParametrosPesquisa {
    QString Sql;
    int ResultField = 1;
    int DefaultField = 2;
    int DefaultOperator = 3;               // "Contendo"
    QString nomeCampoAtivo;                // the active-flag column, upper case; empty: none
    pgStyle Style = pgStyle::pgWordSearch; // kept for callers; Open does not read it
    bool utilizaMultiplasSelecao = false;
};

} // namespace korva
