/*
 * These tests drive the report preview window TF_Preview through keys and mouse clicks, mostly
 * over ListingReport, whose fixed rows per page tell each test which text is on which page. The
 * PreviewWindow fixture swaps message boxes, beeps and print dialogs for recording doubles before
 * any window exists. It opens the preview on a listing and waits until every page has been
 * generated. SteppedPages pre-generates a listing so a test can hand pages to the preview's sink
 * one by one and act between them, which checks navigation, printing, closing and errors while
 * generation is still under way.
 */
#include "listing_report.h"

#include "support/pdf_text.h"

#include "forms/controls/tnumedit.h"
#include "forms/preview/preview_search.h"
#include "forms/preview/report_viewer.h"
#include "forms/preview/tf_preview.h"
#include "forms/preview/thumbnail_strip.h"

#include "platform/exception.h"
#include "platform/ui/beep_service.h"
#include "platform/ui/recording_message_box_service.h"
#include "platform/ui/recording_print_dialog_service.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace korva;
using korva::test::ListingReport;

namespace {

// The doubles and their scopes are declared before `preview`. They are therefore in place before
// any window opens, and since members are destroyed in reverse order, they outlive the preview.
class PreviewWindow : public ::testing::Test {
protected:
    // Opens the preview on `listing` and waits until every page is there.
    void open(ListingReport& listing) {
        preview = std::make_unique<TF_Preview>();
        // The generator captures `listing` by reference, so the caller's ListingReport must live
        // as long as the preview. An ASSERT failing here returns only from open(), not from the
        // calling test.
        preview->Show([&listing](report::PageSink& sink) { report::generate(listing.report, listing.data, sink); });
        ASSERT_TRUE(QTest::qWaitForWindowActive(preview.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return preview->generationDone(); }, 20000));
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Sends the key to whichever widget has the focus, so each press also tests where the
        // previous step left the focus, as a user's key would.
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    }
    // Waits until the search bar's search has been through every page.
    bool searchDone() {
        return QTest::qWaitFor([this] { return !preview->search().searching(); }, 20000);
    }
    ReportViewer& viewer() { return *preview->ppViewer1; }
    // Measures scrolling within the page on screen; the key table test compares its value against
    // multiples of singleStep.
    QScrollBar& vertical() { return *preview->ppViewer1->verticalScrollBar(); }

    RecordingMessageBoxService messages;
    ScopedMessageBoxService messageScope{messages};
    CountingBeepService beeps;
    ScopedBeepService beepScope{beeps};
    RecordingPrintDialogService printDialog;
    ScopedPrintDialogService printScope{printDialog};
    std::unique_ptr<TF_Preview> preview;
};

TEST_F(PreviewWindow, OpensOnPageOneAtPageWidthWithThePageBoxFocused) {
    // 200 rows at 52 per page make 4 pages: three full ones and 44 rows on the last.
    ListingReport listing(200);
    open(listing);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Visualização"));
    EXPECT_TRUE(preview->isMaximized());
    EXPECT_EQ(preview->pageCount(), 4);
    EXPECT_EQ(viewer().AbsolutePageNo(), 1);
    EXPECT_EQ(viewer().zoomSetting(), ReportViewer::ZoomSetting::PageWidth);
    EXPECT_EQ(preview->AdrockComboBox1->currentText(), QStringLiteral("Largura da Página"));
    EXPECT_TRUE(preview->NumEdit1->hasFocus());
    EXPECT_EQ(preview->NumEdit1->Value(), 1);
    EXPECT_EQ(preview->L_Status->text(), QStringLiteral("Página 1 de 4"));
    // Page width: the page fills the viewer less the dead space on both sides.
    const double pageWidthPx = listing.report.page().widthMm * report::kUnitsPerMm * viewer().scale();
    EXPECT_NEAR(pageWidthPx, viewer().viewport()->width() - 2 * viewer().deadSpace(), 1.0);
}

TEST_F(PreviewWindow, PageBoxAndButtonsNavigate) {
    ListingReport listing(200);
    open(listing);
    QTest::keyClicks(preview->NumEdit1, QStringLiteral("3"));
    press(Qt::Key_Return);
    EXPECT_EQ(viewer().AbsolutePageNo(), 3);
    // The checks after each click show the button roles: SpeedButton5 goes to the next page,
    // SpeedButton3 to the first, SpeedButton6 to the last and SpeedButton4 to the previous one.
    QTest::mouseClick(preview->SpeedButton5, Qt::LeftButton);
    EXPECT_EQ(viewer().AbsolutePageNo(), 4);
    EXPECT_EQ(preview->NumEdit1->Value(), 4);
    QTest::mouseClick(preview->SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(preview->NumEdit1->Value(), 1);
    QTest::mouseClick(preview->SpeedButton6, Qt::LeftButton);
    EXPECT_EQ(preview->NumEdit1->Value(), 4);
    QTest::mouseClick(preview->SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(preview->NumEdit1->Value(), 3);
    EXPECT_TRUE(preview->NumEdit1->hasFocus()) << "the buttons leave the focus in the page box";

    // A page past the end of the report shows the last page.
    preview->NumEdit1->selectAll();
    // The selectAll before typing makes "99" replace the box's text instead of being appended to
    // it.
    QTest::keyClicks(preview->NumEdit1, QStringLiteral("99"));
    press(Qt::Key_Return);
    EXPECT_EQ(viewer().AbsolutePageNo(), 4);
    EXPECT_EQ(preview->NumEdit1->Value(), 4);
    // Page 0 is no page: the page on screen stays, and the box shows it again.
    QTest::mouseClick(preview->SpeedButton3, Qt::LeftButton);
    preview->NumEdit1->selectAll();
    QTest::keyClicks(preview->NumEdit1, QStringLiteral("0"));
    press(Qt::Key_Return);
    EXPECT_EQ(viewer().AbsolutePageNo(), 1);
    EXPECT_EQ(preview->NumEdit1->Value(), 1);
}

TEST_F(PreviewWindow, PageBoxKeyTable) {
    ListingReport listing(200);
    open(listing);
    // With fewer than ten steps of range the scroll bar would clamp, and the Page Down check could
    // not tell ten increments from the bottom.
    ASSERT_GT(vertical().maximum(), 10 * vertical().singleStep()) << "the page is taller than the viewer";
    const int step = vertical().singleStep();

    press(Qt::Key_PageDown);
    EXPECT_EQ(vertical().value(), 10 * step) << "inside a page Page Down scrolls ten increments";
    press(Qt::Key_Up);
    EXPECT_EQ(vertical().value(), 9 * step);
    press(Qt::Key_Down);
    EXPECT_EQ(vertical().value(), 10 * step);
    press(Qt::Key_PageUp);
    EXPECT_EQ(vertical().value(), 0);
    // There is no page before page 1, so a second Page Up at its top neither changes the page nor
    // scrolls.
    press(Qt::Key_PageUp);
    EXPECT_EQ(viewer().AbsolutePageNo(), 1);
    EXPECT_EQ(vertical().value(), 0) << "Page Up at the top of the first page stays there";

    // The test moves to page 2 so that Page Up and Page Down can cross to both a previous and a
    // next page.
    QTest::mouseClick(preview->SpeedButton5, Qt::LeftButton);
    press(Qt::Key_End);
    EXPECT_EQ(viewer().AbsolutePageNo(), 2);
    EXPECT_EQ(vertical().value(), vertical().maximum()) << "End alone scrolls to the bottom";
    press(Qt::Key_PageDown);
    EXPECT_EQ(viewer().AbsolutePageNo(), 3);
    EXPECT_EQ(vertical().value(), 0) << "Page Down at the bottom shows the next page from its top";
    press(Qt::Key_PageUp);
    EXPECT_EQ(viewer().AbsolutePageNo(), 2);
    EXPECT_EQ(vertical().value(), vertical().maximum()) << "Page Up at the top shows the previous page's bottom";
    EXPECT_EQ(preview->NumEdit1->Value(), 2);

    press(Qt::Key_Home);
    EXPECT_EQ(vertical().value(), 0);
    EXPECT_EQ(viewer().AbsolutePageNo(), 2);
    // The Ctrl+Shift+End press must not be taken as Ctrl+End, which jumps to the last page.
    press(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(viewer().AbsolutePageNo(), 2) << "Ctrl+Shift is not Ctrl alone";
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(viewer().AbsolutePageNo(), 4);
    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(viewer().AbsolutePageNo(), 1);

    // At 150% the page is wider than the viewer, so the horizontal bar gets a range for Right and
    // Left to move in.
    viewer().setZoomPercentage(150);
    QScrollBar& horizontal = *viewer().horizontalScrollBar();
    ASSERT_GT(horizontal.maximum(), 0);
    press(Qt::Key_Right);
    EXPECT_EQ(horizontal.value(), horizontal.singleStep());
    press(Qt::Key_Left);
    EXPECT_EQ(horizontal.value(), 0);
}

TEST_F(PreviewWindow, ZoomItemsChosenByKeyboardSetTheViewerAndGiveTheFocusBack) {
    ListingReport listing(60);
    open(listing);
    using Z = ReportViewer::ZoomSetting;
    // The items are listed in the zoom list's order after Page Width. Each Ctrl+Z followed by Down
    // moves one item on from the current one and applies it.
    struct Item {
        const char* text;
        Z setting;
        int percentage;
    } items[] = {
        {"Página Inteira", Z::WholePage, 0}, {"Tamanho Normal", Z::Percentage, 100},
        {"10%", Z::Percentage, 10},          {"25%", Z::Percentage, 25},
        {"50%", Z::Percentage, 50},          {"75%", Z::Percentage, 75},
        {"100%", Z::Percentage, 100},        {"150%", Z::Percentage, 150},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.text);
        press(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(preview->AdrockComboBox1->hasFocus()) << "Ctrl+Z puts the focus in the zoom list";
        press(Qt::Key_Down);
        EXPECT_EQ(preview->AdrockComboBox1->currentText(), QString::fromUtf8(item.text));
        EXPECT_EQ(viewer().zoomSetting(), item.setting);
        if (item.setting == Z::Percentage) {
            EXPECT_EQ(viewer().zoomPercentage(), item.percentage);
            // For a percentage, scale is logical dpi × percentage / 100 / units per inch. For
            // example, at 96 dpi and 50%, one inch of page takes 48 pixels.
            EXPECT_DOUBLE_EQ(viewer().scale(),
                             viewer().logicalDpiX() * item.percentage / 100.0 / report::kUnitsPerInch);
        } else {
            // For the whole page, the paper height in pixels must fit the viewport less the dead
            // space (with one pixel of slack), leaving no vertical scrolling.
            const QSizeF page = listing.report.page().paperMm() * report::kUnitsPerMm * viewer().scale();
            EXPECT_LE(page.height(), viewer().viewport()->height() - 2 * viewer().deadSpace() + 1);
            EXPECT_EQ(vertical().maximum(), 0) << "the whole page fits";
        }
        EXPECT_TRUE(preview->NumEdit1->hasFocus());
    }
    press(Qt::Key_Z, Qt::ControlModifier);
    // Home in the list jumps to its first item, Page Width, which ends the loop back where the
    // preview opened.
    QTest::keyClick(preview->AdrockComboBox1, Qt::Key_Home);
    EXPECT_EQ(viewer().zoomSetting(), Z::PageWidth);
}

TEST_F(PreviewWindow, PopupMenuItemsAndShortcuts) {
    ListingReport listing(60);
    open(listing);
    QStringList captions;
    // Each action becomes "text shortcut" and each separator "-", so one comparison checks order,
    // captions and shortcuts together.
    for (QAction* a : preview->PopupMenu1->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text() + u' ' + a->shortcut().toString());
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Imprime Ctrl+P"), QStringLiteral("-"),
                                     QStringLiteral("Ir para página ... Ctrl+G"), QStringLiteral("Zoom Ctrl+Z"),
                                     QStringLiteral("Localizar ... Ctrl+F"), QStringLiteral("Miniaturas Ctrl+M"),
                                     QStringLiteral("-"), QStringLiteral("Sair Esc")}));

    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(preview->edtLocalizar->hasFocus());
    press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(preview->NumEdit1->hasFocus());
    // The print dialog double answers cancel, so only the request is recorded. With 60 rows there
    // are two pages, hence maxPage 2.
    press(Qt::Key_P, Qt::ControlModifier); // the double cancels
    EXPECT_EQ(printDialog.requests().size(), 1u);
    EXPECT_EQ(printDialog.requests()[0].maxPage, 2);
    EXPECT_EQ(printDialog.requests()[0].outputFile, printToFileOffer(QStringLiteral("Relatório")))
        << "printing to a file offers the document in the documents folder";
    EXPECT_TRUE(preview->isVisible());
    press(Qt::Key_Escape);
    EXPECT_FALSE(preview->isVisible()) << "Esc closes the window";
}

TEST_F(PreviewWindow, PrintsTheChosenPagesFromTheKeptPages) {
    ListingReport listing(200);
    open(listing);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("impresso.pdf"));
    // Accepts, prints to the PDF and picks pages 2 to 3. Page 2 starts with row 53 (52 + 1) and
    // page 3 ends with row 156 (3 × 52), so row 157, on page 4, must be absent.
    printDialog.scriptAnswer({true, pdf, 2, 3});
    QTest::mouseClick(preview->B_Imprime, Qt::LeftButton);
    const QStringList pages = korva::testing::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("LINHA 0053")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("LINHA 0156")));
    EXPECT_FALSE(pages[1].contains(QStringLiteral("LINHA 0157")));

    // Pages 0 to 0 print the whole report, as the count of four pages shows. Pressing Ctrl+P also
    // shows that the shortcut reaches the same print path as the button.
    printDialog.scriptAnswer({true, pdf, 0, 0});
    press(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(korva::testing::pdfPages(pdf).size(), 4);
}

TEST_F(PreviewWindow, ExecuteReturnsWhenTheWindowCloses) {
    ListingReport listing(60);
    TF_Preview window;
    bool sawPages = false;
    // Execute blocks in its own event loop until the window closes. This zero-delay timer runs
    // inside that loop: it checks the pages, then presses Esc so that Execute can return.
    QTimer::singleShot(0, &window, [&] {
        sawPages = QTest::qWaitFor([&] { return window.generationDone(); }, 20000) && window.pageCount() == 2 &&
                   window.isVisible();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    window.Execute(listing.report, listing.data);
    EXPECT_TRUE(sawPages);
    EXPECT_FALSE(window.isVisible());
}

// A generator that hands over pages one at a time and lets the test act between them.
struct SteppedPages {
    // 52 × 8 = 416 rows fill exactly eight pages.
    ListingReport listing{52 * 8};
    std::vector<report::Page> pages;
    SteppedPages() {
        // Generates the whole listing into a collecting sink up front, so tests can later hand its
        // pages to the preview's sink one at a time.
        report::CollectingPageSink all;
        report::generate(listing.report, listing.data, all);
        pages = all.takePages();
    }
};

TEST_F(PreviewWindow, FirstPageIsShownWhileLaterPagesAreStillGenerated) {
    SteppedPages stepped;
    ASSERT_EQ(stepped.pages.size(), 8u);
    preview = std::make_unique<TF_Preview>();
    int painted = 0;
    // Keeps the number of the last page the viewer painted, to prove page 1 was on screen before
    // page 2 was handed over.
    QObject::connect(preview->ppViewer1, &ReportViewer::pagePainted, [&](int page) { painted = page; });
    bool checked = false;
    preview->Show([&](report::PageSink& sink) {
        sink.addPage(stepped.pages[0]);
        // Page 1 is on screen before page 2 exists, and the status says how far generation got.
        checked = painted == 1 && preview->L_Status->text().contains(QStringLiteral("gerando a página 2"));
        // Asking for a page not generated yet shows it when it arrives.
        QTest::keyClicks(preview->NumEdit1, QStringLiteral("5"));
        // Page 5 is asked for while only page 1 exists. The preview must keep the request and show
        // page 5 when it arrives.
        QTest::keyClick(preview->NumEdit1, Qt::Key_Return);
        for (std::size_t i = 1; i < stepped.pages.size(); ++i) sink.addPage(stepped.pages[i]);
        // finish() ends the report; generationDone, waited for below, depends on it.
        sink.finish();
    });
    ASSERT_TRUE(QTest::qWaitFor([this] { return preview->generationDone(); }, 20000));
    EXPECT_TRUE(checked);
    EXPECT_EQ(viewer().AbsolutePageNo(), 5);
    EXPECT_EQ(preview->NumEdit1->Value(), 5);
    EXPECT_EQ(preview->L_Status->text(), QStringLiteral("Página 5 de 8"));
}

TEST_F(PreviewWindow, APageAskedForPastTheEndWhileGeneratingShowsTheLastPageOnceTheReportEnds) {
    SteppedPages stepped;
    preview = std::make_unique<TF_Preview>();
    preview->Show([&](report::PageSink& sink) {
        sink.addPage(stepped.pages[0]);
        // Page 99 is asked for while only one page exists. Once finish() fixes the count at 8, the
        // request resolves to the last page.
        QTest::keyClicks(preview->NumEdit1, QStringLiteral("99"));
        QTest::keyClick(preview->NumEdit1, Qt::Key_Return);
        for (std::size_t i = 1; i < stepped.pages.size(); ++i) sink.addPage(stepped.pages[i]);
        sink.finish();
    });
    ASSERT_TRUE(QTest::qWaitFor([this] { return preview->generationDone(); }, 20000));
    EXPECT_EQ(viewer().AbsolutePageNo(), 8);
    EXPECT_EQ(preview->NumEdit1->Value(), 8);
    EXPECT_EQ(preview->L_Status->text(), QStringLiteral("Página 8 de 8"));
}

TEST_F(PreviewWindow, ClosingWhileGeneratingStopsTheEngineAndCloses) {
    // 52 × 400 rows make 400 pages. The counting sink wraps the preview's sink and, on the third
    // page, schedules an Esc, so closing happens while generation is far from done.
    ListingReport listing(52 * 400);
    preview = std::make_unique<TF_Preview>();
    int handedOver = 0;
    preview->Show([&](report::PageSink& sink) {
        struct Counting final : report::PageSink {
            report::PageSink& to;
            int& count;
            Counting(report::PageSink& t, int& c) : to(t), count(c) {}
            void addPage(report::Page page) override {
                ++count;
                if (count == 3)
                    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
                to.addPage(std::move(page));
            }
            void finish() override { to.finish(); }
        } counting(sink, handedOver);
        report::generate(listing.report, listing.data, counting);
    });
    ASSERT_TRUE(QTest::qWaitFor([this] { return !preview->isVisible(); }, 20000));
    EXPECT_TRUE(preview->generationDone());
    // Fewer than 400 pages handed over shows generation stopped early instead of running to the
    // end after the window closed.
    EXPECT_LT(handedOver, 400);
    EXPECT_TRUE(messages.shown().empty()) << "closing is not an error";
}

TEST_F(PreviewWindow, PrintAskedWhileGeneratingWaitsForTheLastPage) {
    SteppedPages stepped;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("todas.pdf"));
    printDialog.scriptAnswer({true, pdf, 0, 0});
    preview = std::make_unique<TF_Preview>();
    preview->Show([&](report::PageSink& sink) {
        sink.addPage(stepped.pages[0]);
        // Ctrl+P is pressed with only page 1 there. The print request must wait for all eight
        // pages, which the maxPage and the PDF page count prove.
        QTest::keyClick(preview->NumEdit1, Qt::Key_P, Qt::ControlModifier);
        for (std::size_t i = 1; i < stepped.pages.size(); ++i) sink.addPage(stepped.pages[i]);
        sink.finish();
    });
    ASSERT_TRUE(QTest::qWaitFor([this] { return preview->generationDone(); }, 20000));
    // The dialog is requested only after generation ends, so it gets its own wait.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !printDialog.requests().empty(); }, 5000));
    EXPECT_EQ(printDialog.requests()[0].maxPage, 8);
    EXPECT_EQ(korva::testing::pdfPages(pdf).size(), 8);
}

TEST_F(PreviewWindow, GenerationErrorIsReportedAndThePagesSoFarStay) {
    SteppedPages stepped;
    preview = std::make_unique<TF_Preview>();
    preview->Show([&](report::PageSink& sink) {
        sink.addPage(stepped.pages[0]);
        sink.addPage(stepped.pages[1]);
        // A throw after two pages: the error is shown in a single box, and the preview stays open
        // with the two pages it already has.
        throw Exception(QStringLiteral("ORA-01013: user requested cancel of current operation"));
    });
    ASSERT_TRUE(QTest::qWaitFor([this] { return preview->generationDone(); }, 20000));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("ORA-01013")));
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->pageCount(), 2);
    // Ctrl+End reaches page 2, the last kept page, and the status counts only the pages kept.
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(viewer().AbsolutePageNo(), 2);
    EXPECT_EQ(preview->L_Status->text(), QStringLiteral("Página 2 de 2"));
}

TEST_F(PreviewWindow, SearchHighlightsHitsAndJumpsBetweenPages) {
    ListingReport listing(200);
    open(listing);
    press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(preview->Panel_Localizar->isVisible());
    // "linha 005" matches LINHA 0050 to 0059. Rows 50 to 52 are on page 1 and rows 53 to 59 on
    // page 2, so 3 + 7 = 10 hits.
    QTest::keyClicks(preview->edtLocalizar, QStringLiteral("linha 005")); // rows 50-59: pages 1 and 2
    ASSERT_TRUE(searchDone());
    EXPECT_EQ(preview->lblLocalizar->text(), QStringLiteral("1 de 10"));
    EXPECT_EQ(viewer().AbsolutePageNo(), 1);
    EXPECT_EQ(viewer().highlights().size(), 3u) << "rows 50, 51 and 52 are on page 1";
    EXPECT_EQ(viewer().currentHighlight(), 0);

    // Three Returns move from hit 1 to hit 4, row 53, the first hit on page 2. There, seven
    // highlights are shown.
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    EXPECT_EQ(preview->lblLocalizar->text(), QStringLiteral("4 de 10"));
    EXPECT_EQ(viewer().AbsolutePageNo(), 2) << "the fourth hit, row 53, is on page 2";
    EXPECT_EQ(preview->NumEdit1->Value(), 2);
    EXPECT_EQ(viewer().highlights().size(), 7u);
    press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(viewer().AbsolutePageNo(), 1);
    // Highlight indexes count from zero within the page on screen, so 2 is the third hit on page
    // 1, row 52.
    EXPECT_EQ(viewer().currentHighlight(), 2);
    press(Qt::Key_F3, Qt::ShiftModifier);
    press(Qt::Key_F3, Qt::ShiftModifier);
    // From hit 3, Shift+F3 steps to 2, then to 1, then wraps to 10.
    press(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(preview->lblLocalizar->text(), QStringLiteral("10 de 10")) << "going back from the first wraps";

    preview->edtLocalizar->clear();
    QTest::keyClicks(preview->edtLocalizar, QStringLiteral("costela"));
    ASSERT_TRUE(searchDone());
    EXPECT_EQ(preview->lblLocalizar->text(), QStringLiteral("Nenhuma ocorrência"));
    // The counter is reset, so only the beep for Return with no hits is counted.
    beeps.reset();
    press(Qt::Key_Return);
    EXPECT_EQ(beeps.count(), 1);

    // Esc in the search box hides the panel, clears the highlights and gives the focus back to the
    // page box.
    press(Qt::Key_Escape);
    EXPECT_FALSE(preview->Panel_Localizar->isVisible());
    EXPECT_TRUE(preview->isVisible()) << "Esc in the search box closes the search, not the window";
    EXPECT_TRUE(viewer().highlights().empty());
    EXPECT_TRUE(preview->NumEdit1->hasFocus());
}

TEST_F(PreviewWindow, SearchFoldsAccentsAndCaseAsTyped) {
    ListingReport listing(0);
    // These rows come after zero generated ones, so all four are on one page. "suina" and "SUÍNA"
    // match the first and third rows, "Carcaça" the first and last, "suin" also "suíno", and
    // "suínas" none.
    for (const char* row : {"CARCAÇA SUÍNA", "Pernil suíno", "SUINA MATRIZ", "carcaca bovina"})
        listing.data.addRow({Variant::fromUString(QString::fromUtf8(row))});
    open(listing);
    press(Qt::Key_F, Qt::ControlModifier);
    const struct {
        const char* typed;
        const char* label;
    } cases[] = {
        {"suina", "1 de 2"},
        {"SUÍNA", "1 de 2"},
        {"Carcaça", "1 de 2"},
        {"suin", "1 de 3"},
        {"suínas", "Nenhuma ocorrência"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // selectAll makes each case's keys replace the previous text.
        preview->edtLocalizar->selectAll();
        // Key by key, accented letters too (the key code of a Latin-1 letter is its capital's code).
        for (const QChar ch : QString::fromUtf8(c.typed))
            QTest::sendKeyEvent(QTest::Click, preview->edtLocalizar, static_cast<Qt::Key>(ch.toUpper().unicode()),
                                QString(ch), Qt::NoModifier);
        // Each case waits for its own search before reading the label.
        ASSERT_TRUE(searchDone());
        EXPECT_EQ(preview->lblLocalizar->text(), QString::fromUtf8(c.label));
    }
}

// Typing "7,905,515" runs one search, after the last key, not one per key.
TEST_F(PreviewWindow, ABurstOfKeystrokesRunsOneSearch) {
    // 52 × 20 rows make 20 pages.
    ListingReport listing(52 * 20);
    open(listing);
    press(Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(preview->edtLocalizar, QStringLiteral("7,905,515"));
    // The search waits for a pause in typing, so no search has started and the label is still
    // empty right after the last key.
    EXPECT_EQ(preview->search().searchesStarted(), 0) << "no search while the keys come";
    EXPECT_TRUE(preview->lblLocalizar->text().isEmpty());
    ASSERT_TRUE(searchDone());
    EXPECT_EQ(preview->search().searchesStarted(), 1);
    EXPECT_EQ(preview->lblLocalizar->text(), QStringLiteral("Nenhuma ocorrência"));

    preview->edtLocalizar->selectAll();
    QTest::keyClicks(preview->edtLocalizar, QStringLiteral("linha 07"));
    // Return starts the search at once, which is why the count is 2 before any wait.
    press(Qt::Key_Return); // Enter does not wait for the pause
    EXPECT_EQ(preview->search().searchesStarted(), 2);
    ASSERT_TRUE(searchDone());
    // "linha 07" matches only LINHA 0700 to 0799. The first hit is row 700, on page (700 − 1) / 52
    // + 1 = 14.
    EXPECT_EQ(preview->lblLocalizar->text(), QStringLiteral("1 de 100")) << "rows 700 to 799";
    EXPECT_EQ(viewer().AbsolutePageNo(), ListingReport::pageOfRow(700));
}

// A key typed while a search goes through the pages abandons it: only the
// search for the whole text reaches the last page.
TEST_F(PreviewWindow, AKeystrokeAbandonsTheSearchUnderWay) {
    ListingReport listing(52 * 20);
    open(listing);
    // The search must span more than one slice, so that a key can arrive between two progress
    // steps.
    ASSERT_GT(preview->pageCount(), PreviewSearch::kPagesPerSlice);
    press(Qt::Key_F, Qt::ControlModifier);
    int finished = 0;
    bool typedDuringSearch = false;
    QObject::connect(&preview->search(), &PreviewSearch::searchFinished, [&] { ++finished; });
    // On the first progress signal, a "1" is typed. typedDuringSearch is true only if the search
    // had not yet reached the last page, and the guard makes the key be typed once.
    QObject::connect(&preview->search(), &PreviewSearch::searchedUpTo, [&](int page) {
        if (typedDuringSearch) return;
        typedDuringSearch = page < preview->pageCount();
        QTest::keyClick(preview->edtLocalizar, Qt::Key_1);
    });
    QTest::keyClicks(preview->edtLocalizar, QStringLiteral("linha 00"));
    press(Qt::Key_Return);
    ASSERT_TRUE(searchDone());
    EXPECT_TRUE(typedDuringSearch);
    EXPECT_EQ(preview->edtLocalizar->text(), QStringLiteral("linha 001"));
    // Two searches: "linha 00" started by Return, and "linha 001" started by the typed key.
    EXPECT_EQ(preview->search().searchesStarted(), 2);
    EXPECT_EQ(finished, 1) << "the search for \"linha 00\" never finished";
    // "linha 001" matches rows 10 to 19, ten hits.
    EXPECT_EQ(preview->lblLocalizar->text(), QStringLiteral("1 de 10"));
}

TEST_F(PreviewWindow, ThumbnailStripPaintsOnlyWhatItShowsAndGoesToTheClickedPage) {
    // 52 × 120 rows make 120 pages, far more than the strip shows at once.
    ListingReport listing(52 * 120);
    open(listing);
    ASSERT_EQ(preview->pageCount(), 120);
    EXPECT_FALSE(preview->Miniaturas->isVisible());
    press(Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(preview->Miniaturas->isVisible());
    EXPECT_TRUE(preview->B_Miniaturas->isChecked());
    QApplication::processEvents();
    EXPECT_EQ(preview->Miniaturas->model()->rowCount(), 120);
    EXPECT_LT(preview->Miniaturas->thumbnails().paintedCount(), 10) << "only the thumbnails in view are painted";

    // Row 2 of the model is the third thumbnail, page 3. Clicking its centre goes to that page.
    const QModelIndex third = preview->Miniaturas->model()->index(2, 0);
    QTest::mouseClick(preview->Miniaturas->viewport(), Qt::LeftButton, {},
                      preview->Miniaturas->visualRect(third).center());
    EXPECT_EQ(viewer().AbsolutePageNo(), 3);
    EXPECT_EQ(preview->NumEdit1->Value(), 3);

    press(Qt::Key_End, Qt::ControlModifier);
    // Ctrl+End moves to page 120, and the strip's current row follows it to 119.
    EXPECT_EQ(preview->Miniaturas->currentIndex().row(), 119) << "the strip follows the page on screen";
    // The button toggles the strip, so a second press hides it.
    QTest::mouseClick(preview->B_Miniaturas, Qt::LeftButton);
    EXPECT_FALSE(preview->Miniaturas->isVisible());
}

} // namespace
