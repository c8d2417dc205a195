#pragma once

namespace korva::report {
class Report;
}

namespace korva {

// Lays out the printed list of accounting inconsistencies ("Relação
// Inconsistências Contabilização"): A4 portrait, Arial, the company and
// period labels pplbEmpresa and pplbPeriodo in the header, one growing detail
// line per inconsistency with the whole description, and a footer with the
// issue date and page number.
void montaRelatorioInconsistencia(report::Report& relatorio);

} // namespace korva
