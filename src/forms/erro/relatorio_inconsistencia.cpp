// Positions in millimetres from the left margin and the top of each band.
#include "relatorio_inconsistencia.h"

#include "platform/report/data_text.h"
#include "platform/report/label.h"
#include "platform/report/line_element.h"
#include "platform/report/report.h"
#include "platform/report/system_value.h"

namespace korva {

using namespace korva::report;

namespace {

constexpr double kLargura = 197.3; // A4 less the left and right margins

FontSpec arial(double size, bool bold = false, bool italic = false) {
    return FontSpec{QStringLiteral("Arial"), size, bold, italic};
}

// A zero-height rectangle across the full printable width draws a horizontal rule at the given
// top.
void regua(Band& band, const QString& name, double top) { band.add<LineElement>(name, MmRect{0, top, kLargura, 0}); }

void cabecalho(Band& header) {
    header.setHeightMm(38.1);
    // The title box ends at 99.748 + 97.102 = 196.85 mm, so right alignment puts the title against
    // the right edge.
    header.add<Label>(QStringLiteral("ppLabelTitulo"), MmRect{99.748, 11.377, 97.102, 6.0},
                      QStringLiteral("Relação Inconsistências Contabilização"), arial(14, true), Qt::AlignRight);
    regua(header, QStringLiteral("ppLineTitulo"), 18.5);

    const FontSpec italico = arial(9, false, true);
    header.add<Label>(QStringLiteral("ppLabelEmpresa"), MmRect{0, 20.5, 15.0, 4.0}, QStringLiteral("Empresa:"),
                      italico);
    // The text is the label's own name, as is pplbPeriodo's at 517.
    header.add<Label>(QStringLiteral("pplbEmpresa"), MmRect{15.61, 20.5, 113.242, 4.0}, QStringLiteral("pplbEmpresa"),
                      italico);
    header.add<Label>(QStringLiteral("ppLabelPeriodo"), MmRect{0, 25.0, 15.0, 4.0}, QStringLiteral("Período:"),
                      italico);
    header.add<Label>(QStringLiteral("pplbPeriodo"), MmRect{15.61, 25.0, 67.733, 4.0}, QStringLiteral("pplbPeriodo"),
                      italico);

    regua(header, QStringLiteral("ppLineColunasTopo"), 31.8);
    struct Titulo {
        const char* texto;
        double left;
    };
    const Titulo titulos[] = {{"Empresa", 0.794},  {"Data", 13.229},      {"Chave", 40.217},
                              {"Espécie", 49.477}, {"Documento", 86.519}, {"Descrição", 107.95}};
    int n = 0;
    // ++n numbers the labels ppLabelColuna1 to ppLabelColuna6 in table order.
    for (const Titulo& t : titulos)
        header.add<Label>(QStringLiteral("ppLabelColuna%1").arg(++n), MmRect{t.left, 32.6, 0, 3.4},
                          QString::fromUtf8(t.texto), arial(8));
    regua(header, QStringLiteral("ppLineColunasBase"), 36.8);
}

void detalhe(Band& detail) {
    detail.setHeightMm(3.704);
    detail.setGrows(true);
    const FontSpec fonte = arial(8);
    auto campo = [&](const char* nome, double left, double width, Qt::Alignment alinhamento = Qt::AlignLeft,
                     const QString& formato = {}) -> DataText& {
        const QString f = QString::fromLatin1(nome);
        return detail.add<DataText>(QStringLiteral("ppDB") + f, MmRect{left, 0.2, width, 3.3}, f, fonte, alinhamento,
                                    formato);
    };
    campo("CODIGO_EMPRESA", 0.529, 11.113, Qt::AlignRight);
    campo("DATA", 13.229, 16.933, Qt::AlignLeft, QStringLiteral("dd/mm/yyyy"));
    campo("CHAVE", 30.956, 17.463, Qt::AlignRight);
    campo("ESPECIE", 49.213, 35.983);
    campo("DOCUMENTO", 86.519, 20.638);
    // This field spans 107.95 to 193.411 mm, the rest of the line.
    campo("DESCRICAO_ERRO", 107.95, 85.461).setMultiLine(true);
}

void rodape(Band& footer) {
    footer.setHeightMm(5.027);
    regua(footer, QStringLiteral("ppLineRodape"), 0);
    footer.add<Label>(QStringLiteral("ppLabelProduto"), MmRect{0, 0.8, 0, 3.8}, QStringLiteral("VELTRANO Software"),
                      arial(8));
    footer.add<Label>(QStringLiteral("ppLabelEmissao"), MmRect{138.377, 0.8, 0, 3.8}, QStringLiteral("Emissão:"),
                      arial(8));
    footer.add<SystemValue>(QStringLiteral("ppSystemVariableData"), MmRect{152.0, 0.8, 0, 3.8},
                            SystemValue::Kind::DateTime, arial(8), Qt::AlignLeft, QStringLiteral("dd/mm/yyyy"));
    footer.add<Label>(QStringLiteral("ppLabelPagina"), MmRect{178.859, 0.8, 0, 3.8}, QStringLiteral("Pag.:"), arial(8));
    // The page-number box ends at 186.0 + 11.3 = 197.3 mm, so the right-aligned number meets the
    // right margin.
    footer.add<SystemValue>(QStringLiteral("ppSystemVariablePagina"), MmRect{186.0, 0.8, 11.3, 3.8},
                            SystemValue::Kind::PageNumber, arial(8), Qt::AlignRight);
}

} // namespace

void montaRelatorioInconsistencia(Report& relatorio) {
    relatorio.setDocumentName(QStringLiteral("Relação Inconsistências Contabilização"));
    // A4 portrait, 210 by 297 mm.
    relatorio.page() = PageSetup{210, 297, 6.35, 6.35, 6.35, 19.05};
    cabecalho(relatorio.pageHeader());
    detalhe(relatorio.detail());
    rodape(relatorio.pageFooter());
}

} // namespace korva
