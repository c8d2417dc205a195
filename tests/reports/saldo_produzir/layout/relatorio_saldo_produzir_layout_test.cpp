/*
 * Builds the balance report's layout from RelatorioSaldoProduzirCaptions and an in-memory data
 * source, then generates it either to a PDF whose page texts are read back or to Page primitives,
 * and checks what prints. Text tests search the printed lines for headings, caption texts,
 * formatted rows, subtotal lines and total lines. Geometry tests measure rules, pixels and font
 * sizes in layout units converted from millimetres. Every generation uses the fixture's options,
 * which fix the print time and use comma decimals with dot thousands, so the expected strings can
 * be exact.
 */
#include "support/pdf_text.h"

#include "reports/saldo_produzir/layout/relatorio_saldo_produzir_report.h"

#include "platform/report/check_box.h"
#include "platform/report/font_cache.h"
#include "platform/report/generator.h"
#include "platform/report/memory_data_source.h"
#include "platform/report/page_image.h"
#include "platform/report/pdf_sink.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

using namespace korva;
using namespace korva::report;
using korva::testing::linesWith;
using korva::testing::pdfPages;

namespace {

// One data row: produto is the code text and the four doubles are the weights, while saldo() fixes
// every other column.
struct Linha {
    std::string produto;
    const char* descricao;
    int item;
    double recebido, expedido, produzido, aproduzir;
};

// Builds a source with the thirteen columns the balance query gives. SIF, order, type and
// production date are the same on every row. The certificate is ZX-<item>, so each row can be
// found, and PESO is 99999, whose printed form 99.999 must never appear.
MemoryDataSource saldo(const std::vector<Linha>& linhas) {
    MemoryDataSource data({QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("DESCRICAO"), QStringLiteral("SIF"),
                           QStringLiteral("ID_RECEPCAO_PRODUTO"), QStringLiteral("ID_RECEPCAO_ITEM_RASTREADO"),
                           QStringLiteral("TIPO_CERTIFICADO"), QStringLiteral("CERTIFICADO_SANITARIO"),
                           QStringLiteral("DATA_PRODUCAO"), QStringLiteral("RECEBIDO"), QStringLiteral("EXPEDIDO"),
                           QStringLiteral("PESO"), QStringLiteral("PRODUZIDO"), QStringLiteral("APRODUZIR")});
    for (const Linha& l : linhas)
        data.addRow({Variant::fromUString(QString::fromStdString(l.produto)),
                     Variant::fromUString(QString::fromUtf8(l.descricao)), Variant::fromInteger(1234),
                     Variant::fromInteger(57), Variant::fromInteger(l.item),
                     Variant::fromUString(QStringLiteral("GTA")),
                     Variant::fromUString(QStringLiteral("ZX-%1").arg(l.item)),
                     Variant::fromDateTime(DateTime::fromDate(2024, 3, 5)), Variant::fromDouble(l.recebido),
                     Variant::fromDouble(l.expedido), Variant::fromDouble(99999), Variant::fromDouble(l.produzido),
                     Variant::fromDouble(l.aproduzir)});
    return data;
}

RelatorioSaldoProduzirCaptions legendas(bool subtotais) {
    RelatorioSaldoProduzirCaptions c;
    c.usuario = QStringLiteral("KORVA_OPER");
    c.empresa = QStringLiteral("(1) FRIGORIFICO MODELO LTDA");
    c.dataInicial = QStringLiteral("01/03/2024");
    c.dataFinal = QStringLiteral("31/03/2024");
    c.dataBase = QStringLiteral("15/04/2024");
    c.cabecalhoProduto = QStringLiteral("1010, 2020");
    c.tipoDocumentoIndice = 1;
    c.tipoDocumentoTexto = QStringLiteral("NF");
    c.numeroDocumento = QStringLiteral(" 123 ");
    c.ordemRecebimento = QStringLiteral("57");
    c.ordemRecebimentoFornecedor = QStringLiteral("AGROPECUARIA BOA VISTA");
    c.subtotais = subtotais;
    return c;
}

// Product 1010 has three rows, 2020 has one and 3030 has two. In printed order (received,
// produced, shipped, balance) the 1010 subtotal is 3010.5, 2302.25, 301, 407.25 and the 3030
// subtotal is 100, 70, 10, 20; 2020 gets none. The totals are 3610.5, 2622.25, 311, 677.25.
const std::vector<Linha> kTresProdutos = {
    {"1010", "PICANHA BOVINA", 1, 1000.5, 100, 800.25, 100.25},
    {"1010", "PICANHA BOVINA", 2, 2000, 200, 1500, 300},
    {"1010", "PICANHA BOVINA", 3, 10, 1, 2, 7},
    {"2020", "ALCATRA BOVINA", 4, 500, 0, 250, 250},
    {"3030", "FRALDINHA", 5, 40, 4, 30, 6},
    {"3030", "FRALDINHA", 6, 60, 6, 40, 14},
};

class RelatorioSaldoProduzirPdf : public ::testing::Test {
protected:
    // Writes a PDF on the report's paper size into the temporary directory and returns the text of
    // each page.
    QStringList gerar(RelatorioSaldoProduzirReport& relatorio, DataSource& data) {
        const QString path = dir.filePath(QStringLiteral("r201.pdf"));
        PdfSink sink(path, relatorio.report().page().paperMm());
        generate(relatorio.report(), data, sink, opcoes());
        return pdfPages(path);
    }
    // Runs the same generation but keeps the page primitives, for the geometry checks.
    std::vector<Page> paginas(RelatorioSaldoProduzirReport& relatorio, DataSource& data) {
        CollectingPageSink sink;
        generate(relatorio.report(), data, sink, opcoes());
        return sink.takePages();
    }
    // The fixed print time makes the footer line exact, and these formats print 1000.5 as
    // 1.000,500.
    GenerationOptions opcoes() {
        GenerationOptions o;
        o.printTime = DateTime::fromParts(2024, 6, 1, 9, 30, 0);
        o.formats = &formatos;
        return o;
    }

    FormatSettings formatos = [] {
        FormatSettings fs;
        fs.decimalSeparator = u',';
        fs.thousandSeparator = u'.';
        return fs;
    }();
    QTemporaryDir dir;
};

// Lines made only of four weights: the subtotal lines.
QStringList subtotalLines(const QString& page) {
    // Matches lines made only of four numbers with three decimals and optional dot thousands. Row
    // lines carry codes and text, and the TOTAL line starts with its label, so neither of them
    // matches.
    static const QRegularExpression re(QStringLiteral(R"(^(-?[\d.]+,\d{3} ){3}-?[\d.]+,\d{3}$)"));
    QStringList found;
    for (const QString& line : page.split(u'\n'))
        if (re.match(line.simplified()).hasMatch()) found.append(line.simplified());
    return found;
}

} // namespace

TEST_F(RelatorioSaldoProduzirPdf, HeadingShowsTitleFilterCaptionsColumnsAndFooter) {
    auto relatorio = buildRelatorioSaldoProduzirReport(legendas(true));
    auto data = saldo(kTresProdutos);
    const QStringList pages = gerar(*relatorio, data);
    ASSERT_EQ(pages.size(), 1);
    const QString& p = pages[0];
    const QStringList expected = {
        QStringLiteral("Rastreabilidade - Saldo a Produzir"),
        QStringLiteral("Empresa: (1) FRIGORIFICO MODELO LTDA"),
        QStringLiteral("Período: 01/03/2024 à 31/03/2024"),
        QStringLiteral("Data Base: 15/04/2024"),
        QStringLiteral("Produto: 1010, 2020"),
        QStringLiteral("SIF: <Todos>"),
        QStringLiteral("Documento Origem: NF - 123"),
        QStringLiteral("Ordem Recebimento: 57 - AGROPECUARIA BOA VISTA"),
        QStringLiteral("Incluir Subtotal por Produtos: Sim Não"),
        QStringLiteral("Produto Descrição Id. Rastr. SIF Doc. Origem Produção Recebido Produzido Expedido A Produzir"),
        QStringLiteral("VELTRANO Software Usuário: KORVA_OPER Emissão: 01/06/2024 09:30 Pag.:1"),
    };
    for (const QString& line : expected) EXPECT_EQ(linesWith(p, line).size(), 1) << line.toStdString();
    EXPECT_EQ(linesWith(p, QStringLiteral("R201")).size(), 1);
    EXPECT_TRUE(linesWith(p, QStringLiteral("ppLbl")).isEmpty()) << "design captions never print";
    EXPECT_TRUE(linesWith(p, QStringLiteral("99.999")).isEmpty()) << "PESO is not printed";
}

struct CaptionCase {
    int indice;
    const char* tipo;
    const char* numero;
    const char* expected;
};

TEST(RelatorioSaldoProduzirCaptionsTest, DocumentoOrigemByTypeAndNumber) {
    const CaptionCase cases[] = {
        {1, "NF", "123", "NF - 123"},     {1, "NF", "  ", "NF - <Todos>"},
        {0, "", " 123", "<Todos> - 123"}, // the empty item
        {-1, "", "123", "<Todos> - 123"}, // nothing selected
        {0, "", "", "<Todos>"},
    };
    for (const auto& c : cases) {
        RelatorioSaldoProduzirCaptions captions;
        captions.tipoDocumentoIndice = c.indice;
        captions.tipoDocumentoTexto = QString::fromUtf8(c.tipo);
        captions.numeroDocumento = QString::fromUtf8(c.numero);
        EXPECT_EQ(textoDocumentoOrigem(captions), QString::fromUtf8(c.expected)) << c.expected;
    }
}

TEST(RelatorioSaldoProduzirCaptionsTest, OrdemRecebimento) {
    RelatorioSaldoProduzirCaptions c;
    // Order 0 means every order, so the supplier name left over from before is ignored.
    c.ordemRecebimento = QStringLiteral("0");
    c.ordemRecebimentoFornecedor = QStringLiteral("stale name");
    EXPECT_EQ(textoOrdemRecebimento(c), QStringLiteral("< Todas >"));
    c.ordemRecebimento = QStringLiteral("57");
    c.ordemRecebimentoFornecedor = QStringLiteral("AGROPECUARIA BOA VISTA");
    EXPECT_EQ(textoOrdemRecebimento(c), QStringLiteral("57 - AGROPECUARIA BOA VISTA"));
    c.ordemRecebimentoFornecedor.clear(); // the check did not find the order
    EXPECT_EQ(textoOrdemRecebimento(c), QStringLiteral("57 - "));
}

TEST_F(RelatorioSaldoProduzirPdf, ProductAndDescriptionPrintOnlyAtTheirFirstRowAndWeightsAreFormatted) {
    auto relatorio = buildRelatorioSaldoProduzirReport(legendas(false));
    auto data = saldo(kTresProdutos);
    const QString p = gerar(*relatorio, data)[0];
    // Only the first row of a product prints the code and the description, and the second row
    // starts at its item. Each row's weights print in the order received, produced, shipped,
    // balance.
    EXPECT_EQ(linesWith(p, QStringLiteral("PICANHA BOVINA")),
              QStringList{
                  QStringLiteral("1010 PICANHA BOVINA 1 1234 GTA ZX-1 05/03/2024 1.000,500 800,250 100,000 100,250")});
    EXPECT_EQ(linesWith(p, QStringLiteral("ZX-2")),
              QStringList{QStringLiteral("2 1234 GTA ZX-2 05/03/2024 2.000,000 1.500,000 200,000 300,000")});
    EXPECT_EQ(linesWith(p, QStringLiteral("ZX-")).filter(QRegularExpression(QStringLiteral("^1010 "))).size(), 1);
    EXPECT_EQ(linesWith(p, QStringLiteral("FRALDINHA")).size(), 1);
}

TEST_F(RelatorioSaldoProduzirPdf, SubtotalsOffPrintNoneAndMarkNao) {
    auto relatorio = buildRelatorioSaldoProduzirReport(legendas(false));
    auto data = saldo(kTresProdutos);
    const QString p = gerar(*relatorio, data)[0];
    EXPECT_TRUE(subtotalLines(p).isEmpty());
    EXPECT_TRUE(relatorio->report().element<CheckBox>(QStringLiteral("myChkNao")).isChecked());
    EXPECT_FALSE(relatorio->report().element<CheckBox>(QStringLiteral("myChkSim")).isChecked());
    // The total still prints when subtotals are off.
    EXPECT_EQ(linesWith(p, QStringLiteral("TOTAL")),
              QStringList{QStringLiteral("TOTAL 3.610,500 2.622,250 311,000 677,250")});
}

TEST_F(RelatorioSaldoProduzirPdf, SubtotalsOnOnlyForProductsWithMoreThanOneRow) {
    auto relatorio = buildRelatorioSaldoProduzirReport(legendas(true));
    auto data = saldo(kTresProdutos);
    const QString p = gerar(*relatorio, data)[0];
    // Products 1010 and 3030 get subtotals, and 2020, with one row, does not.
    EXPECT_EQ(subtotalLines(p), (QStringList{QStringLiteral("3.010,500 2.302,250 301,000 407,250"),
                                             QStringLiteral("100,000 70,000 10,000 20,000")}));
    EXPECT_EQ(linesWith(p, QStringLiteral("TOTAL")),
              QStringList{QStringLiteral("TOTAL 3.610,500 2.622,250 311,000 677,250")});
    EXPECT_TRUE(relatorio->report().element<CheckBox>(QStringLiteral("myChkSim")).isChecked());
    EXPECT_FALSE(relatorio->report().element<CheckBox>(QStringLiteral("myChkNao")).isChecked());
}

namespace {

// Tops of the rules under which each product starts (the product header's line).
std::vector<double> productRuleTops(const Page& page) {
    // Keeps the rules that start at the 6.35 mm margin, are 197.379 mm long and lie between the
    // heading band and the footer. The last two of these are the summary's rules, so the page
    // needs at least two of them.
    std::vector<double> tops;
    const double left = mmToUnits(6.35);
    for (const Primitive& item : page.items)
        if (const auto* l = std::get_if<LineItem>(&item))
            if (std::abs(l->line.x1() - left) < 1 && std::abs(l->line.length() - mmToUnits(197.379)) < 1 &&
                l->line.y1() > mmToUnits(6.35 + 49.213) - 1 && l->line.y1() < mmToUnits(297.127 - 6.35 - 4.763) - 1)
                tops.push_back(l->line.y1());
    tops.pop_back(); // the last two are the summary's rules
    tops.pop_back();
    return tops;
}

} // namespace

TEST_F(RelatorioSaldoProduzirPdf, DescriptionSpacerTakesEffectFromTheNextProductAndCarriesOver) {
    auto relatorio = buildRelatorioSaldoProduzirReport(legendas(true));
    // Single-row products: no subtotals, so the gaps show only the spacer.
    auto data = saldo({{"1", "A", 1, 1, 1, 1, 1}, {"2", "B", 2, 1, 1, 1, 1}, {"3", "C", 3, 1, 1, 1, 1}});
    // Each gap between product rules is one row band (0.265 + 3.175 mm), plus the 0.794 mm spacer
    // when it shows.
    const double rowOnly = mmToUnits(0.265 + 3.175);
    const double withSpacer = rowOnly + mmToUnits(0.794);

    std::vector<double> tops = productRuleTops(paginas(*relatorio, data)[0]);
    ASSERT_EQ(tops.size(), 3u);
    EXPECT_NEAR(tops[1] - tops[0], rowOnly, 0.5) << "first product of the first run: no spacer";
    EXPECT_NEAR(tops[2] - tops[1], withSpacer, 0.5);

    // The same report object is generated a second time, and the first gap already has the spacer,
    // since its state carries over from the run before.
    tops = productRuleTops(paginas(*relatorio, data)[0]);
    ASSERT_EQ(tops.size(), 3u);
    EXPECT_NEAR(tops[1] - tops[0], withSpacer, 0.5) << "the spacer's visibility carries over to the next run";

    // With subtotals switched off the first gap still has the spacer, and it is gone from the
    // second gap on.
    relatorio->captions().subtotais = false;
    tops = productRuleTops(paginas(*relatorio, data)[0]);
    EXPECT_NEAR(tops[1] - tops[0], withSpacer, 0.5) << "switching off takes effect from the next product too";
    EXPECT_NEAR(tops[2] - tops[1], rowOnly, 0.5);
}

TEST_F(RelatorioSaldoProduzirPdf, EveryPageRepeatsTheHeadingAndCountsPages) {
    auto relatorio = buildRelatorioSaldoProduzirReport(legendas(true));
    std::vector<Linha> linhas;
    linhas.reserve(160);
    // Four rows per code, from 1000 to 1039, make 40 products and so 40 subtotal lines. The totals
    // are 160 × 1.5 = 240 received, 160 produced, 0 shipped and 80 balance.
    for (int i = 0; i < 160; ++i) linhas.push_back({std::to_string(1000 + i / 4), "CORTE", i + 1, 1.5, 0, 1, 0.5});
    auto data = saldo(linhas);
    const QStringList pages = gerar(*relatorio, data);
    ASSERT_GE(pages.size(), 3);
    for (int i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(linesWith(pages[i], QStringLiteral("Rastreabilidade - Saldo a Produzir")).size(), 1);
        // The footer's page number counts from 1 on each page.
        EXPECT_EQ(
            linesWith(pages[i], QStringLiteral("Pag.:")),
            QStringList{
                QStringLiteral("VELTRANO Software Usuário: KORVA_OPER Emissão: 01/06/2024 09:30 Pag.:%1").arg(i + 1)});
    }
    EXPECT_EQ(linesWith(pages.back(), QStringLiteral("TOTAL")),
              QStringList{QStringLiteral("TOTAL 240,000 160,000 0,000 80,000")});
    EXPECT_EQ(subtotalLines(pages.join(QString())).size(), 40);
}

TEST_F(RelatorioSaldoProduzirPdf, LogoIsTriedOnceAndAFailureLeavesTheHeaderWithoutIt) {
    int calls = 0;
    RelatorioSaldoProduzirCaptions c = legendas(false);
    // The logo source throws; the header must still print, and a second generation of the same
    // report must not call the source again.
    c.logotipo = [&calls]() -> QImage {
        ++calls;
        throw Exception(QStringLiteral("not a bitmap"));
    };
    auto relatorio = buildRelatorioSaldoProduzirReport(c);
    auto data = saldo(kTresProdutos);
    EXPECT_EQ(linesWith(gerar(*relatorio, data)[0], QStringLiteral("Rastreabilidade")).size(), 1);
    gerar(*relatorio, data);
    EXPECT_EQ(calls, 1);
    // The pages are kept: the loop reads the first one's items.
    const auto feitas = paginas(*relatorio, data);
    for (const Primitive& item : feitas[0].items) EXPECT_FALSE(std::holds_alternative<ImageItem>(item));
}

TEST_F(RelatorioSaldoProduzirPdf, FirstPageRendersWithLogoToPng) {
    RelatorioSaldoProduzirCaptions c = legendas(true);
    c.logotipo = [] {
        QImage logo(200, 72, QImage::Format_RGB32);
        logo.fill(QColor(30, 80, 160));
        return logo;
    };
    auto relatorio = buildRelatorioSaldoProduzirReport(c);
    auto data = saldo(kTresProdutos);
    const std::vector<Page> pages = paginas(*relatorio, data);
    const QImage png = renderPageImage(pages[0], 150);
    // For a person to look at: the build's own screenshot folder, never a fixed path shared with other runs.
    QDir().mkpath(QStringLiteral(KORVA_SCREENSHOT_DIR));
    png.save(QStringLiteral(KORVA_SCREENSHOT_DIR "/r201_layout_page1.png"));
    // Converts millimetres to pixels at 150 dpi: x / 25.4 × 150, so 26.35 mm is pixel 156.
    const auto at = [&](double xMm, double yMm) {
        return png.pixelColor(qRound(xMm / 25.4 * 150), qRound(yMm / 25.4 * 150));
    };
    EXPECT_EQ(at(6.35 + 20, 6.35 + 7), QColor(30, 80, 160)) << "logo stretched over its frame";
    EXPECT_EQ(at(6.35 + 189, 6.35 + 41.5), QColor(215, 215, 215)) << "grey R201 box";
}

namespace {

// The texts printed on the same line as `first` (their boxes overlap its middle height).
std::vector<TextItem> textsOnLineOf(const Page& page, const QString& first) {
    // Returns nothing when no text equals first. Otherwise it returns every text whose box spans
    // the anchor's vertical middle, the anchor included.
    std::vector<TextItem> all;
    for (const Primitive& item : page.items)
        if (const auto* t = std::get_if<TextItem>(&item)) all.push_back(*t);
    const auto anchor = std::find_if(all.begin(), all.end(), [&](const TextItem& t) { return t.text == first; });
    if (anchor == all.end()) return {};
    const double middle = anchor->rect.center().y();
    std::vector<TextItem> line;
    for (const TextItem& t : all)
        if (t.rect.top() < middle && t.rect.bottom() > middle) line.push_back(t);
    return line;
}

} // namespace

// With a million boxes the sums outgrow their columns: every text of a sum line
// takes one size, the largest at which each sum fits its column.
TEST_F(RelatorioSaldoProduzirPdf, WideSumsShrinkTheirWholeLineToOneSizeThatFitsEverySum) {
    auto relatorio = buildRelatorioSaldoProduzirReport(legendas(true));
    // The sums are received 1e9 + 234567890.123 = 1234567890.123, produced 123456789.5, shipped
    // 1234567.5 and balance 12345.5. There is one product, so its subtotal equals the total.
    auto data = saldo({{"1010", "PICANHA BOVINA", 1, 1e9, 1e6, 1e8, 1e4},
                       {"1010", "PICANHA BOVINA", 2, 234567890.123, 234567.5, 23456789.5, 2345.5}});
    const std::vector<Page> pages = paginas(*relatorio, data);
    ASSERT_EQ(pages.size(), 1u);
    FontCache fonts;
    const QString recebido = QStringLiteral("1.234.567.890,123");
    // The TOTAL line holds its label and four sums, while the subtotal line holds only the four
    // sums and is found by its received sum.
    const struct {
        const char* linha;
        QString primeiro; // a text the line is found by
        std::size_t textos;
    } linhas[] = {{"TOTAL", QStringLiteral("TOTAL"), 5}, {"subtotal", recebido, 4}};
    for (const auto& l : linhas) {
        SCOPED_TRACE(l.linha);
        const std::vector<TextItem> textos = textsOnLineOf(pages[0], l.primeiro);
        ASSERT_EQ(textos.size(), l.textos);
        // The first text's size is the one every other text on the line must share.
        const double tamanho = textos[0].font.pointSize;
        EXPECT_LT(tamanho, 7) << "the sums are wide enough to shrink the line";
        bool algumNaoCabeMaior = false;
        for (const TextItem& t : textos) {
            SCOPED_TRACE(t.text.toStdString());
            EXPECT_EQ(t.font.pointSize, tamanho) << "one size for the whole line";
            // The label is held to the line's size but not to the fit checks.
            if (t.text == QStringLiteral("TOTAL")) continue;
            EXPECT_LE(fonts.width(t.font, t.text), t.rect.width() + 1e-6) << "each sum fits its column";
            FontSpec maior = t.font;
            maior.pointSize += 0.5;
            // If some sum overflows at half a point more, then no larger size in half-point steps
            // fits all four.
            algumNaoCabeMaior = algumNaoCabeMaior || fonts.width(maior, t.text) > t.rect.width();
        }
        EXPECT_TRUE(algumNaoCabeMaior) << "half a point more and some sum would not fit: the largest size";
    }

    // For a person to look at: the sum lines at the foot of the rows, at 300 dpi.
    const QImage png = renderPageImage(pages[0], 300);
    const QRectF total = textsOnLineOf(pages[0], QStringLiteral("TOTAL"))[0].rect;
    // Converts page units to pixels at 300 dpi; the crop starts 160 pixels above the TOTAL text
    // and is 240 pixels tall.
    const double px = 300 / kUnitsPerInch;
    QDir().mkpath(QStringLiteral(KORVA_SCREENSHOT_DIR));
    png.copy(0, qRound(total.top() * px) - 160, png.width(), 240)
        .save(QStringLiteral(KORVA_SCREENSHOT_DIR "/r201_wide_sum_lines.png"));

    // In the PDF text the shrunken lines still print every digit.
    const QString p = gerar(*relatorio, data)[0];
    EXPECT_EQ(linesWith(p, QStringLiteral("TOTAL")),
              QStringList{QStringLiteral("TOTAL 1.234.567.890,123 123.456.789,500 1.234.567,500 12.345,500")});
    EXPECT_EQ(subtotalLines(p),
              QStringList{QStringLiteral("1.234.567.890,123 123.456.789,500 1.234.567,500 12.345,500")});
}
