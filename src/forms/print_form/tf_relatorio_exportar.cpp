/*
 * Lets the user export a report's rows to a spreadsheet or a PDF file. At this unit's start-up,
 * abreJanelaExportar is installed as the print form's export-window opener, so exportar_relatorio
 * opens this window with the opener's query, report and data. The window reuses the consult form's
 * B_Localiza as Salvar and lays out a format box and a path field. On Salvar it checks the path
 * and passes the export to a hidden TF_Print_Form5, which FormCreate creates and FormDestroy
 * releases.
 */
#include "tf_relatorio_exportar.h"

#include "exportacao.h"
#include "tf_print_form5.h"

#include "platform/ui/file_dialog.h"
#include "platform/ui/guarded.h"
#include "platform/exception.h"
#include "platform/ui/message_dialog_texts.h"
#include "platform/ui/module_application.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace korva {

namespace {

// exportar_relatorio opens this window: created through the application
// object, given the opener's query and report, shown modally, released after.
// It stands over its opener (transient for it), so minimising it takes the
// opener along instead of leaving a blocked window with nothing in front.
void abreJanelaExportar(TF_Print_Form5& owner, db::Query& Q_Registro, report::Report& ppRelatorio,
                        report::DataSource& Data, int NumeroTotalColunas) {
    // The unique_ptr releases the window when this function returns, also when exec raises; the
    // opener as parent keeps the window over the opener.
    auto janela = std::make_unique<TF_RelatorioExportar>(&owner);
    janela->setWindowFlags(janela->windowFlags() | Qt::Dialog); // a plain window is never transient on X11
    ModuleApplication::instance().own(janela.get());
    janela->Q_Registro = &Q_Registro;
    janela->ppRelatorio = &ppRelatorio;
    janela->Dados = &Data;
    janela->NumeroTotalColunas = NumeroTotalColunas;
    // exec blocks until the user closes the window, so the query, report and data the caller
    // passed stay in use for the whole time the window is open.
    janela->exec();
}

// Runs at this unit's static initialization, so the opener is installed without any call from the
// print form.
[[maybe_unused]] const bool kAberturaInstalada = [] {
    TF_Print_Form5::setExportWindowOpener(abreJanelaExportar);
    return true;
}();

QLabel* rotulo(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent) : TF_Consult_Form5(parent) {
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    resize(489, 168);
    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setIcon(toolbarGlyph(ToolbarGlyph::Salva));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    b_detalhe->hide();
    b_imprime->hide();

    // Row 0 holds the format and row 1 the path with its button. Column 1 takes the spare width
    // and the empty row 2 the spare height, which keeps the fields at the top.
    auto* grade = new QGridLayout(areaCliente());
    grade->setContentsMargins(12, 16, 16, 16);
    grade->setHorizontalSpacing(8);
    Label1 = rotulo(QStringLiteral("Label1"), QStringLiteral("Formato"), areaCliente());
    cxComboFormaExportar = new QComboBox(areaCliente());
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    Label11 = rotulo(QStringLiteral("Label11"), QStringLiteral("Caminho"), areaCliente());
    caminho = new QLineEdit(areaCliente());
    caminho->setObjectName(QStringLiteral("caminho"));
    auto* arquivo = new QToolButton(areaCliente());
    arquivo->setObjectName(QStringLiteral("b_arquivo"));
    arquivo->setText(QStringLiteral("..."));
    arquivo->setAutoRaise(true);
    // Without focus, the button leaves the path field focused while the save dialog opens.
    arquivo->setFocusPolicy(Qt::NoFocus);
    arquivo->setToolTip(QStringLiteral("Escolher o arquivo"));
    b_arquivo = arquivo;
    grade->addWidget(Label1, 0, 0);
    grade->addWidget(cxComboFormaExportar, 0, 1, 1, 1, Qt::AlignLeft);
    grade->addWidget(Label11, 1, 0);
    grade->addWidget(caminho, 1, 1);
    grade->addWidget(b_arquivo, 1, 2);
    grade->setColumnStretch(1, 1);
    grade->setRowStretch(2, 1);
    cxComboFormaExportar->setMinimumWidth(120);
    connectGuarded(b_arquivo, &QAbstractButton::clicked, this, [this] { b_arquivoClick(); });

    // Runs last so that impressao_ exists before the window can be shown or Salvar clicked.
    FormCreate();
}

TF_RelatorioExportar::~TF_RelatorioExportar() { FormDestroy(); }

void TF_RelatorioExportar::FormCreate() { impressao_ = std::make_unique<TF_Print_Form5>(); }

void TF_RelatorioExportar::FormDestroy() { impressao_.reset(); }

void TF_RelatorioExportar::FormShow() {
    TF_Consult_Form5::FormShow();
    // Every show starts on Excel, whatever the previous export used.
    cxComboFormaExportar->setCurrentIndex(cxComboFormaExportar->findText(QStringLiteral("Excel")));
}

void TF_RelatorioExportar::b_arquivoClick() {
    // The dialog starts from whatever is typed in caminho; an empty answer means cancel and leaves
    // the field as it was.
    QString escolhido = fileDialogService().saveFileName({QStringLiteral("Salvar"), caminho->text(), QString()}, this);
    if (escolhido.isEmpty()) return;
    // Example: relatorio becomes relatorio.xlsx, while relatorio.csv is kept as chosen.
    if (QFileInfo(escolhido).suffix().isEmpty()) escolhido += QStringLiteral(".xlsx"); // the dialog's default extension
    caminho->setText(escolhido);
}

void TF_RelatorioExportar::B_LocalizaClick() {
    TF_Consult_Form5::B_LocalizaClick();
    const QString destino = caminho->text();
    // An empty path stops here with a message and puts the cursor back in the field, before the
    // query and report are checked.
    if (destino.isEmpty()) {
        showStandardMessage(QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
                            MessageIcon::Information);
        caminho->setFocus();
        return;
    }
    if (Q_Registro == nullptr || ppRelatorio == nullptr || Dados == nullptr)
        throw Exception(QStringLiteral("A janela de exportação foi aberta sem a consulta e o relatório a exportar."));
    if (cxComboFormaExportar->currentText() == QStringLiteral("PDF")) {
        // A name the user already ended in .pdf is not given a second one.
        const bool temPdf = destino.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
        // Example: dados.PDF is kept as it is, while dados becomes dados.pdf.
        impressao_->exportar_pdf(*ppRelatorio, *Dados, temPdf ? destino : destino + QStringLiteral(".pdf"));
        return;
    }
    // The spreadsheet export writes over an existing file without asking; the window asks first.
    if (!exportacao::confirmaSobrescrita(destino)) return;
    impressao_->exportar_excel2(*Q_Registro, destino);
}

} // namespace korva
