// The bands and elements of RB_Relatorio, in millimetres from the left margin
// and from the top of each band.
#include "relatorio_saldo_produzir_report.h"

#include "platform/report/check_box.h"
#include "platform/report/data_text.h"
#include "platform/report/image_element.h"
#include "platform/report/label.h"
#include "platform/report/line_element.h"
#include "platform/report/shape.h"
#include "platform/report/sum_field.h"
#include "platform/report/system_value.h"

namespace korva {

using namespace korva::report;

namespace {

// Equals the page width less both margins set in buildLayout: 210.079 - 2 × 6.35 = 197.379, so a
// full-width rule spans exactly the printable area.
constexpr double kLargura = 197.379; // printable width
// The weight format of every numeric value and sum: grouped thousands and three decimals, e.g.
// 1234.5 prints as 1,234.500 with the module's separators.
const QString kPeso = QStringLiteral("#,##0.000");

FontSpec arial(double size, bool bold = false, bool italic = false) {
    return FontSpec{QStringLiteral("Arial"), size, bold, italic};
}

// A rule is a line of zero height at top, spanning the printable width unless left and width say
// otherwise.
void regua(Band& band, const QString& name, double top, double left = 0, double width = kLargura) {
    band.add<LineElement>(name, MmRect{left, top, width, 0});
}

// A numeric column: where its detail value, and the subtotal on the same spot, print.
struct ColunaPeso {
    // A result column name from colunas(); it names the DataText and SumField elements and gives
    // the field they read.
    const char* campo;
    double left;
    double width;
};
// The detail, the product subtotal and the total all loop over this one table, so moving a column
// here moves it in all three bands. The RECEBIDO sums are the exception, since they take their own
// spot.
const ColunaPeso kColunasPeso[] = {
    {"RECEBIDO", 132.417, 18.056},
    {"PRODUZIDO", 152.672, 14.023},
    {"EXPEDIDO", 168.014, 13.229},
    {"APRODUZIR", 182.563, 14.288},
};

void cabecalhoFiltros(Band& header) {
    struct Filtro {
        double top;
        const char* titulo;
        const char* elemento;
        double largura;
    };
    // Each row is one heading line: its top, the italic title, the value element's name and the
    // value width. The company line is wider, at 130.437, than the rest, at 84.667.
    const Filtro filtros[] = {
        {15.886, "Empresa:", "ppLblEmpresa", 130.437},
        {19.048, "Período:", "pplblPeriodo", 84.667},
        {22.490, "Data Base:", "ppLblDataBase", 84.667},
        {25.778, "Produto:", "ppLblProduto", 84.667},
        {29.186, "SIF:", "ppLblSif", 84.667},
        {32.941, "Documento Origem:", "ppLblDocOrigem", 84.667},
        {36.250, "Ordem Recebimento:", "pplblOrdemRecebimento", 84.667},
    };
    const FontSpec italico = arial(7, false, true);
    // Titles are right-aligned in boxes ending at 34.85 mm and values start at 35.64 mm, leaving a
    // gap of about 0.8 mm.
    for (const Filtro& f : filtros) {
        const QString nome = QString::fromLatin1(f.elemento);
        header.add<Label>(nome + QStringLiteral("Titulo"), MmRect{0, f.top, 34.85, 3.0}, QString::fromUtf8(f.titulo),
                          italico, Qt::AlignRight);
        // The design caption is the element's name; every run replaces it.
        header.add<Label>(nome, MmRect{35.64, f.top, f.largura, 3.0}, nome, italico);
    }
    // The subtotal choice prints as two boxes, Sim and Não, each with its label just to its right;
    // the layout ticks neither box.
    header.add<Label>(QStringLiteral("ppLblSubtotalTitulo"), MmRect{0, 39.666, 34.85, 3.0},
                      QStringLiteral("Incluir Subtotal por Produtos:"), italico, Qt::AlignRight);
    header.add<CheckBox>(QStringLiteral("myChkSim"), MmRect{35.639, 39.454, 3.440, 3.969});
    header.add<Label>(QStringLiteral("ppLblSim"), MmRect{39.6, 39.666, 0, 3.0}, QStringLiteral("Sim"), italico);
    header.add<CheckBox>(QStringLiteral("myChkNao"), MmRect{45.172, 39.454, 3.440, 3.969});
    header.add<Label>(QStringLiteral("ppLblNao"), MmRect{49.1, 39.666, 0, 3.0}, QStringLiteral("Não"), italico);
}

void cabecalhoColunas(Band& header) {
    // The frame spans 58.208 to 151.871 mm, with its title centred across the same width.
    header.add<Shape>(QStringLiteral("ppShapeOrdemRecebimento"), MmRect{58.208, 41.984, 93.663, 6.872}, std::nullopt);
    header.add<Label>(QStringLiteral("ppLblOrdemRecebimentoTitulo"), MmRect{58.208, 42.564, 93.663, 3.0},
                      QStringLiteral("Ordem Recebimento"), arial(7, true, true), Qt::AlignHCenter);
    // A grey box at the right edge holds the report code: 187.900 + 9.329 = 197.229, just inside
    // kLargura.
    header.add<Shape>(QStringLiteral("ppShapeR201"), MmRect{187.900, 40.561, 9.329, 4.735}, QColor(215, 215, 215),
                      std::nullopt);
    header.add<Label>(QStringLiteral("ppLblR201"), MmRect{187.900, 41.0, 9.0, 4.0}, QStringLiteral("R201"),
                      arial(9, true), Qt::AlignRight);
    regua(header, QStringLiteral("ppLineColunasTopo"), 45.584);
    regua(header, QStringLiteral("ppLineColunasBase"), 48.684);

    struct Titulo {
        const char* texto;
        double left;
        double width;
        Qt::Alignment alinhamento;
    };
    // Each title shares the left and width of its detail column. Right-aligned numeric titles end
    // near their values' right edges, e.g. Recebido ends at 150.559 and its value at 150.473.
    const Titulo titulos[] = {
        {"Produto", 0.528, 12.700, Qt::AlignLeft},       {"Descrição", 14.284, 43.648, Qt::AlignLeft},
        {"Id. Rastr.", 59.242, 11.654, Qt::AlignLeft},   {"SIF", 72.764, 7.679, Qt::AlignLeft},
        {"Doc.", 80.769, 8.865, Qt::AlignLeft},          {"Origem", 87.810, 28.575, Qt::AlignLeft},
        {"Produção", 120.156, 14.478, Qt::AlignLeft},    {"Recebido", 136.801, 13.758, Qt::AlignRight},
        {"Produzido", 152.672, 14.023, Qt::AlignRight},  {"Expedido", 168.014, 13.229, Qt::AlignRight},
        {"A Produzir", 182.563, 14.288, Qt::AlignRight},
    };
    // ++n names the labels ppLblColuna1 to ppLblColuna11 in table order.
    int n = 0;
    for (const Titulo& t : titulos)
        header.add<Label>(QStringLiteral("ppLblColuna%1").arg(++n), MmRect{t.left, 45.95, t.width, 2.7},
                          QString::fromUtf8(t.texto), arial(7, true), t.alinhamento);
}

void detalhe(Band& detail) {
    // The 3.175 mm row grows when the description or the certificate wraps onto several lines.
    detail.setHeightMm(3.175);
    detail.setGrows(true);
    const FontSpec fonte = arial(6);
    constexpr double top = 0.3;
    constexpr double altura = 2.6;
    auto texto = [&](const char* campo, double left, double width, Qt::Alignment alinhamento = Qt::AlignLeft,
                     const QString& formato = {}) -> DataText& {
        const QString f = QString::fromLatin1(campo);
        return detail.add<DataText>(QStringLiteral("ppDB") + f, MmRect{left, top, width, altura}, f, fonte, alinhamento,
                                    formato);
    };
    // Code and description are suppressed when they repeat, so within a product only its first row
    // shows them.
    texto("CODIGO_PRODUTO", 0.528, 12.700).setSuppressRepeats(true);
    DataText& descricao = texto("DESCRICAO", 14.284, 43.648);
    descricao.setMultiLine(true);
    descricao.setSuppressRepeats(true);
    texto("ID_RECEPCAO_ITEM_RASTREADO", 59.242, 11.654);
    texto("SIF", 72.764, 7.679);
    texto("TIPO_CERTIFICADO", 80.769, 8.865);
    texto("CERTIFICADO_SANITARIO", 89.930, 28.575).setMultiLine(true);
    // The date format applies because the constructor declares DATA_PRODUCAO as a DateTime field.
    texto("DATA_PRODUCAO", 120.156, 14.478, Qt::AlignLeft, QStringLiteral("DD/MM/YYYY"));
    for (const ColunaPeso& c : kColunasPeso) texto(c.campo, c.left, c.width, Qt::AlignRight, kPeso);
}

// recebidoLeft and recebidoWidth override only RECEBIDO's box. grupo ties the sums to a group, and
// nullptr is passed for the report-wide total.
void somas(Band& band, const QString& prefixo, double top, double recebidoLeft, double recebidoWidth,
           const Group* grupo) {
    for (const ColunaPeso& c : kColunasPeso) {
        const QString campo = QString::fromLatin1(c.campo);
        const bool recebido = campo == QStringLiteral("RECEBIDO");
        band.add<SumField>(prefixo + campo,
                           MmRect{recebido ? recebidoLeft : c.left, top, recebido ? recebidoWidth : c.width, 3.0},
                           campo, arial(7, true), Qt::AlignRight, kPeso, grupo);
    }
}

void rodape(Band& footer) {
    footer.setHeightMm(4.763);
    regua(footer, QStringLiteral("ppLineRodape"), 0);
    footer.add<Label>(QStringLiteral("ppLabel2"), MmRect{0, 0.6, 0, 3.8}, QStringLiteral("VELTRANO Software"),
                      FontSpec{QStringLiteral("Verdana"), 9});
    // Its design caption is its own name, as with the filter value labels.
    footer.add<Label>(QStringLiteral("ppNomeUsuario"), MmRect{71.129, 0.6, 0, 3.8}, QStringLiteral("ppNomeUsuario"),
                      arial(9));
    footer.add<Label>(QStringLiteral("ppLabel3"), MmRect{113.409, 0.4, 0, 4.2}, QStringLiteral("Emissão:"), arial(10));
    footer.add<SystemValue>(QStringLiteral("ppSystemVariable2"), MmRect{129.911, 0.4, 0, 4.2},
                            SystemValue::Kind::DateTime, arial(10), Qt::AlignLeft, QStringLiteral("dd/mm/yyyy hh:nn"));
    footer.add<Label>(QStringLiteral("ppLabel4"), MmRect{186.427, 0.4, 0, 4.2}, QStringLiteral("Pag.:"), arial(10));
    footer.add<SystemValue>(QStringLiteral("ppSystemVariable3"), MmRect{194.989, 0.4, 0, 4.2},
                            SystemValue::Kind::PageNumber, arial(10));
}

} // namespace

void RelatorioSaldoProduzirReport::buildLayout() {
    report_.setDocumentName(QStringLiteral("Report"));
    // An A4-sized page of 210.079 × 297.127 mm with a 6.35 mm margin on every side.
    report_.page() = PageSetup{210.079, 297.127, 6.35, 6.35, 6.35, 6.35};

    Band& header = report_.pageHeader();
    header.setHeightMm(49.213);
    header.setGrows(true);
    header.add<ImageElement>(QStringLiteral("ppImage1"), MmRect{1.323, 0.529, 39.688, 14.288});
    header.add<Label>(QStringLiteral("ppLabel1"), MmRect{103.717, 8.483, 0, 6.5},
                      QStringLiteral("Rastreabilidade - Saldo a Produzir"), arial(16, true));
    regua(header, QStringLiteral("ppLine3"), 15.344);
    cabecalhoFiltros(header);
    cabecalhoColunas(header);

    // The groups key on CODIGO_PRODUTO and DESCRICAO, the first two keys of the statement's order
    // by, so each product's rows arrive together.
    ppGroup2_ = &report_.addGroup(QStringLiteral("ppGroup2"), QStringLiteral("CODIGO_PRODUTO"));
    ppGroup1_ = &report_.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("DESCRICAO"));

    // A 0.265 mm band holding only a rule, which prints as a line above each new product's rows.
    Band& cabecalhoProduto = ppGroup2_->header();
    cabecalhoProduto.setHeightMm(0.265);
    regua(cabecalhoProduto, QStringLiteral("ppLineProduto"), 0);

    // The description group prints nothing: its header has zero height and its footer is hidden.
    ppGroup1_->header().setHeightMm(0);
    ppGroup1_->footer().setHeightMm(0.794);
    ppGroup1_->footer().setVisible(false);

    detalhe(report_.detail());

    // The product subtotal starts hidden; its before-print handler is hooked at the end of this
    // block.
    Band& subtotal = ppGroup2_->footer();
    subtotal.setHeightMm(4.233);
    subtotal.setVisible(false);
    subtotal.setOneTextSize(true); // wide sums shrink the whole line alike
    // The subtotal rule runs from 133.395 to 197.314 mm, over the four sums only.
    regua(subtotal, QStringLiteral("ppLineSubtotal"), 0, 133.395, 63.919);
    // RECEBIDO's subtotal ends at 131.952 + 18.521 = 150.473, the same right edge as its detail
    // value.
    somas(subtotal, QStringLiteral("ppDBCalcSubtotal"), 0.6, 131.952, 18.521, ppGroup2_);
    subtotal.setBeforePrint([this] { ppGroupFooterBand2BeforePrint(); });

    Band& summary = report_.summary();
    summary.setHeightMm(4.498);
    summary.setOneTextSize(true); // "TOTAL" and the four sums in one size
    regua(summary, QStringLiteral("ppLineTotalTopo"), 0.280);
    regua(summary, QStringLiteral("ppLineTotalBase"), 3.967);
    summary.add<Label>(QStringLiteral("ppLblTotal"), MmRect{0.528, 0.7, 0, 3.0}, QStringLiteral("TOTAL"),
                       arial(7, true));
    // The total's RECEBIDO box starts further left, at 126.395, and ends at 150.208; the other
    // three sums sit on their detail spots.
    somas(summary, QStringLiteral("ppDBCalcTotal"), 0.7, 126.395, 23.813, nullptr);

    rodape(report_.pageFooter());
    // The report-wide handler is hooked last, once every band and element exists.
    report_.setBeforePrint([this] { RB_RelatorioBeforePrint(); });
}

} // namespace korva
