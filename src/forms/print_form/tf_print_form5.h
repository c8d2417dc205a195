#pragma once

#include "platform/db/query.h"
#include "platform/report/data_source.h"
#include "platform/report/generator.h"
#include "platform/report/report.h"

#include <QDialog>

#include <functional>
#include <memory>

class QPrinter;

namespace korva {

class FormToolBar;
class LanguageDispatcher;
class TSpeedButton;
class WindowTranslation;

// The base of every report window: the white toolbar with Visualiza, Imprime
// and Sair (Exportar and Envia hidden until a descendant binds them), captions and hints in the three
// languages following the language dispatcher, Enter moving to the next
// field, a guard that keeps the view and print commands from running twice
// at once, the printer set-up dialog, the preview of a prepared report and
// the export services.
//
// Descendants override B_VisualizaClick / B_ImprimeClick (calling the base
// first) or bind other handlers with bindVisualiza / bindImprime; the base
// always calls them through its click wrappers, which release the focus
// first (so a field's exit check runs and can stop the click) and refuse a
// second click while one runs. A handler bound to both buttons tells them
// apart by comparing Sender with B_Imprime.
class TF_Print_Form5 : public QDialog {
    Q_OBJECT
public:
    using ClickHandler = std::function<void(QObject* Sender)>;

    // `dispatcher` null means the module's language dispatcher.
    explicit TF_Print_Form5(QWidget* parent = nullptr, LanguageDispatcher* dispatcher = nullptr);
    ~TF_Print_Form5() override;

    // Components, named as the window's design names them.
    FormToolBar* Panel_ToolBar = nullptr;
    TSpeedButton* B_Visualiza = nullptr;
    TSpeedButton* B_Imprime = nullptr;
    TSpeedButton* B_Exportar = nullptr;
    TSpeedButton* B_Envia = nullptr;
    TSpeedButton* B_Sair = nullptr;
    QWidget* ToolButton1 = nullptr;
    WindowTranslation* siLang_F_Print_Form5 = nullptr;
    // The printer set up by B_ConfiguraClick (printer, page range).
    QPrinter& PrintDialog1();

    // For descendants; the base reads none of them.
    db::Query MainTable;
    report::Report* ppRelatorio = nullptr;
    qint32 QuantidadeColunas = 0;
    qint32 forma_exportar = 0;
    QString caminho;

    // Event handlers; descendants may override them and call the base.
    virtual void FormCreate(QObject* Sender);
    virtual void FormShow(QObject* Sender);
    virtual void FormKeyPress(QObject* Sender, int& Key);
    virtual void B_VisualizaClick(QObject* Sender);
    virtual void B_ImprimeClick(QObject* Sender);
    // The printer dialog with a page range; no button of the base is bound to it.
    virtual void B_ConfiguraClick(QObject* Sender);
    virtual void B_SairClick(QObject* Sender);
    virtual void ToolButton6Click(QObject* Sender);

    // Shows a prepared report (data open) in the preview window, modally,
    // and releases the window afterwards, also when it raises.
    void Preview(QObject* Sender, report::Report& Report, report::DataSource& Data,
                 const report::GenerationOptions& options = {});

    // The export services (see exportacao.h); usable without a window too.
    void exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas);
    void exportar_excel2(db::Query& Q_Registro, const QString& caminho);
    void exportar_pdf(report::Report& ppRelatorio, report::DataSource& Data, const QString& caminho);
    // Opens the export window for a query and its report (see ExportWindowOpener).
    void exportar_relatorio(db::Query& Q_Registro, report::Report& ppRelatorio, report::DataSource& Data,
                            int NumeroTotalColunas);

    // How exportar_relatorio opens the export window: the export window's
    // unit installs it. Until one is installed exportar_relatorio raises a
    // clear error instead of pretending to export.
    using ExportWindowOpener =
        std::function<void(TF_Print_Form5& owner, db::Query& Q_Registro, report::Report& ppRelatorio,
                           report::DataSource& Data, int NumeroTotalColunas)>;
    static void setExportWindowOpener(ExportWindowOpener opener);
    static bool hasExportWindowOpener();

    // A field check that runs when `control` loses the focus, also when the
    // focus is released by a view or print click; if it raises there, the
    // click handler does not run. Checks on a normal focus change go to the
    // application's exception event.
    void setOnExit(QWidget* control, std::function<void()> check);

    // True while a wrapped view or print handler runs.
    bool botaoClicado() const { return BotaoClicado; }
    // True while a view or print click takes the focus off a field and runs
    // its exit check: a check that raises then ends the click, where on a
    // plain focus change it would keep the user in the field.
    bool liberandoFoco() const { return releasing_ != nullptr; }

protected:
    // Replace the handler the view / print wrapper calls (the handler the
    // window's design binds to the button).
    void bindVisualiza(ClickHandler handler) { EventoVisualizaFilho = std::move(handler); }
    void bindImprime(ClickHandler handler) { EventoImprimeFilho = std::move(handler); }
    // Shows B_Exportar and binds its handler, called through the same guard
    // as the view and print buttons (the base binds none and hides the button).
    void bindExportar(ClickHandler handler);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Esc does nothing in a report window (a dialog would close and lose the
    // filters); an open drop-down still closes itself first.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ExecutaVisualizaFilho(QObject* Sender);
    void ExecutaImprimeFilho(QObject* Sender);
    void ExecutaExportarFilho(QObject* Sender);
    void executaFilho(const ClickHandler& handler, QObject* Sender);
    // Takes the focus off the active control, running its exit check first.
    void releaseFocus();

    bool BotaoClicado = false;
    ClickHandler EventoVisualizaFilho;
    ClickHandler EventoImprimeFilho;
    ClickHandler EventoExportarFilho;
    std::unique_ptr<QPrinter> printer_;
    std::vector<std::pair<QWidget*, std::function<void()>>> exitChecks_;
    QWidget* releasing_ = nullptr;
    bool shownOnce_ = false;
};

} // namespace korva
