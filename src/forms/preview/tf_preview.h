#pragma once

#include "platform/report/data_source.h"
#include "platform/report/generator.h"
#include "platform/report/page_sink.h"
#include "platform/report/report.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QWidget;

namespace korva {

class TNumEdit;
class ReportViewer;
class PreviewGeneration;
class PreviewPages;
class PreviewSearch;
class ThumbnailStrip;

// The report preview: a maximised window that shows a report page by page,
// with page navigation, zoom, printing, a thumbnail strip and a text search.
// The report is generated when the page box first gets the focus; page 1 is
// shown as soon as it is laid out while later pages are still generated.
// Pages are kept as display lists, never as images, so a long report costs
// little memory; printing paints the kept pages.
//
// The window composes its parts: the components (preview_widgets), the
// generation driver (PreviewGeneration), the text search (PreviewSearch) and
// printing (printPreviewPages); it keeps the handlers its design binds.
//
// Usage: create, Execute, then release the window. Errors raised while
// generating or printing go to the module application's exception event.
class TF_Preview : public QDialog {
    Q_OBJECT
public:
    // Generates the report into the sink, page by page (for example by
    // report::generate). It may throw; whatever pages arrived stay shown.
    using PageGenerator = std::function<void(report::PageSink&)>;

    explicit TF_Preview(QWidget* parent = nullptr);
    ~TF_Preview() override;

    // Shows `report` over `data` modally and returns when the window closes.
    // The caller has opened the data; report, data and options must outlive the call.
    void Execute(report::Report& report, report::DataSource& data, const report::GenerationOptions& options = {});
    // The same for any page generator.
    void Execute(PageGenerator generator);

    // Shows the window without waiting (the print-form base and tests use
    // this; Execute is Show followed by the modal loop).
    void Show(PageGenerator generator);

    // True once generation has ended (finished, failed or cancelled).
    bool generationDone() const;
    // The pages generated so far.
    int pageCount() const;
    // Bytes the kept pages take (the benchmark reports it).
    qsizetype pagesKeptBytes() const;
    // The text search behind the search bar (tests and the benchmark count its searches).
    PreviewSearch& search() { return *search_; }

    // Components, named as the window's design names them.
    ReportViewer* ppViewer1 = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* L_Status = nullptr;
    QWidget* ToolBar1 = nullptr;
    QToolButton* B_Sair = nullptr;
    QToolButton* B_Imprime = nullptr;
    QToolButton* SpeedButton3 = nullptr;  // first page
    QToolButton* SpeedButton4 = nullptr;  // previous page
    TNumEdit* NumEdit1 = nullptr;         // page box
    QToolButton* SpeedButton5 = nullptr;  // next page
    QToolButton* SpeedButton6 = nullptr;  // last page
    QComboBox* AdrockComboBox1 = nullptr; // zoom list
    QMenu* PopupMenu1 = nullptr;
    QAction* Imprime1 = nullptr;
    QAction* Irparapgina1 = nullptr;
    QAction* Zoom1 = nullptr;
    QAction* Localizar1 = nullptr;  // Ctrl+F: the search bar
    QAction* Miniaturas1 = nullptr; // the thumbnail strip, on or off
    QAction* Sair1 = nullptr;

    // Beyond the original design: the thumbnail strip and the search bar.
    QToolButton* B_Miniaturas = nullptr;
    QToolButton* B_Localizar = nullptr;
    ThumbnailStrip* Miniaturas = nullptr;
    QWidget* Panel_Localizar = nullptr;
    QLineEdit* edtLocalizar = nullptr;
    QLabel* lblLocalizar = nullptr; // "2 de 15"
    QToolButton* btnLocalizarAnterior = nullptr;
    QToolButton* btnLocalizarProxima = nullptr;

    // Handlers, as bound in the design.
    void FormShow();
    void NumEdit1Enter();
    void NumEdit1Exit();
    void NumEdit1KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void AdrockComboBox1Change();
    void B_ImprimeClick();
    void B_SairClick();
    void SpeedButton1Click(); // prints (not bound to a control)
    void SpeedButton2Click(); // closes (not bound to a control)

signals:
    // Generation has ended (finished, failed or cancelled).
    void generationFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // Connects the components to the handlers, the generation and the search.
    void wire();
    void generate();
    void afterGeneration();
    // While the report is generated: asks the engine to stop, closes the
    // window once it has stopped and returns true. Otherwise false.
    bool stopGeneratingBeforeClosing();

    QString documentName_ = QStringLiteral("Relatório");
    // The generation and the search hold the pages: declared after them, they go first.
    std::unique_ptr<PreviewPages> pages_;
    std::unique_ptr<PreviewGeneration> generation_;
    std::unique_ptr<PreviewSearch> search_;
    bool Executed = false;
    bool closeWhenStopped_ = false;
    bool printWhenDone_ = false;
};

} // namespace korva
