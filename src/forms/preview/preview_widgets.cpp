/*
 * Builds all the child widgets of the preview window TF_Preview and stores them in its public
 * members. From top to bottom the layout holds a white toolbar, a sunken line, the hidden search
 * bar, a row with the hidden thumbnail strip beside the report viewer, and a one-line status
 * strip; a context menu comes last. Helpers in the anonymous namespace make the two kinds of
 * toolbar button and the captioned group panels. buildPreviewWidgets calls the builders in the
 * order the layout needs. The buttons and menu items get no click handlers here.
 */
#include "preview_widgets.h"

#include "report_viewer.h"
#include "tf_preview.h"
#include "thumbnail_strip.h"

#include "forms/controls/tnumedit.h"

#include "platform/ui/popup_menu_builder.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

namespace {

// A large toolbar button: caption under a 24-pixel standard style icon, in bold navy.
QToolButton* speedButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint,
                         QStyle::StandardPixmap glyph) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    // Fixed at 65×50; B_Miniaturas widens its own to 80 afterwards.
    button->setFixedSize(65, 50);
    // No focus, so a click leaves keyboard focus where it was, for example in the search box.
    button->setFocusPolicy(Qt::NoFocus);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    QPalette navy = button->palette();
    navy.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    button->setPalette(navy);
    return button;
}

// A small 25×25 icon-only button whose only text is its tooltip, also taking no focus.
QToolButton* glyphButton(QWidget* parent, const QString& name, const QString& hint, QStyle::StandardPixmap glyph) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setAutoRaise(true);
    button->setFixedSize(25, 25);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A lowered panel with a caption on top and its controls in a row below.
QFrame* groupPanel(QWidget* parent, const QString& name, const QString& caption, QLabel*& label, QHBoxLayout*& row) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 1, 4, 2);
    column->setSpacing(1);
    // The label and the row are handed back through the references, so the caller can name the
    // label and fill the row. The row is created without a parent and is owned by the column once
    // added.
    label = new QLabel(caption, panel);
    label->setAlignment(Qt::AlignHCenter);
    column->addWidget(label);
    row = new QHBoxLayout;
    row->setSpacing(1);
    column->addLayout(row);
    return panel;
}

void buildToolBar(TF_Preview& w) {
    w.ToolBar1 = new QFrame(&w);
    w.ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // 55 pixels fits the 50-pixel buttons plus the layout's top margin of 2 and bottom margin of
    // 3.
    w.ToolBar1->setFixedHeight(55);
    auto* bar = new QHBoxLayout(w.ToolBar1);
    bar->setContentsMargins(2, 2, 2, 3);
    bar->setSpacing(2);

    w.B_Sair = speedButton(w.ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                           QStringLiteral("Fechar a janela"), QStyle::SP_DialogCloseButton);
    w.B_Imprime = speedButton(w.ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir o relatório"), QStyle::SP_FileDialogDetailedView);
    // Not a button: a sunken vertical line between the print button and the group panels.
    auto* ToolButton7 = new QFrame(w.ToolBar1);
    ToolButton7->setObjectName(QStringLiteral("ToolButton7"));
    ToolButton7->setFrameShape(QFrame::VLine);
    ToolButton7->setFrameShadow(QFrame::Sunken);

    auto* Panel4 = new QWidget(w.ToolBar1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* groups = new QHBoxLayout(Panel4);
    groups->setContentsMargins(0, 0, 0, 0);
    groups->setSpacing(4);

    QLabel* Label2 = nullptr;
    QHBoxLayout* paging = nullptr;
    auto* Panel2 = groupPanel(Panel4, QStringLiteral("Panel2"), QStringLiteral("Paginação"), Label2, paging);
    Label2->setObjectName(QStringLiteral("Label2"));
    w.SpeedButton3 = glyphButton(Panel2, QStringLiteral("SpeedButton3"), QStringLiteral("Primeira página"),
                                 QStyle::SP_MediaSkipBackward);
    w.SpeedButton4 = glyphButton(Panel2, QStringLiteral("SpeedButton4"), QStringLiteral("Página anterior"),
                                 QStyle::SP_MediaSeekBackward);
    // The page-number box: bold 10-point, centred, whole numbers with the separator shown,
    // starting at 1.
    w.NumEdit1 = new TNumEdit(Panel2);
    w.NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    w.NumEdit1->setFixedSize(34, 24);
    QFont pageFont = w.NumEdit1->font();
    pageFont.setBold(true);
    pageFont.setPointSize(10);
    w.NumEdit1->setFont(pageFont);
    w.NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    w.NumEdit1->setAlignment(Qt::AlignHCenter);
    w.NumEdit1->setDecimals(0);
    w.NumEdit1->setShowSeparator(true);
    w.NumEdit1->setValue(1);
    w.SpeedButton5 = glyphButton(Panel2, QStringLiteral("SpeedButton5"), QStringLiteral("Próxima página"),
                                 QStyle::SP_MediaSeekForward);
    w.SpeedButton6 = glyphButton(Panel2, QStringLiteral("SpeedButton6"), QStringLiteral("Última página"),
                                 QStyle::SP_MediaSkipForward);
    // The paging row reads first, previous, the page number, next, last.
    for (QWidget* c :
         std::initializer_list<QWidget*>{w.SpeedButton3, w.SpeedButton4, w.NumEdit1, w.SpeedButton5, w.SpeedButton6})
        paging->addWidget(c);

    QLabel* Label3 = nullptr;
    QHBoxLayout* zoom = nullptr;
    auto* Panel3 = groupPanel(Panel4, QStringLiteral("Panel3"), QStringLiteral("Zoom"), Label3, zoom);
    Label3->setObjectName(QStringLiteral("Label3"));
    w.AdrockComboBox1 = new QComboBox(Panel3);
    w.AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    w.AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    // The items come from previewZoomItems().
    w.AdrockComboBox1->addItems(previewZoomItems());
    // Click focus only, so Tab never lands on the zoom box.
    w.AdrockComboBox1->setFocusPolicy(Qt::ClickFocus);
    zoom->addWidget(w.AdrockComboBox1);
    groups->addWidget(Panel2);
    groups->addWidget(Panel3);

    w.B_Miniaturas =
        speedButton(w.ToolBar1, QStringLiteral("B_Miniaturas"), QStringLiteral("&Miniaturas"),
                    QStringLiteral("Mostrar ou esconder as miniaturas das páginas"), QStyle::SP_FileDialogListView);
    w.B_Miniaturas->setCheckable(true);
    w.B_Miniaturas->setFixedWidth(80); // its caption is longer than the others
    w.B_Localizar =
        speedButton(w.ToolBar1, QStringLiteral("B_Localizar"), QStringLiteral("&Localizar"),
                    QStringLiteral("Localizar um texto no relatório (Ctrl+F)"), QStyle::SP_FileDialogContentsView);

    // Left to right: exit, print, divider, the paging and zoom groups, thumbnails, search.
    for (QWidget* c :
         std::initializer_list<QWidget*>{w.B_Sair, w.B_Imprime, ToolButton7, Panel4, w.B_Miniaturas, w.B_Localizar})
        bar->addWidget(c);
    // The stretch keeps every control packed at the left.
    bar->addStretch(1);

    // Flat white strip with a bottom line, as every window of the framework.
    w.ToolBar1->setAutoFillBackground(true);
    // Needed for the palette's white Window colour to be painted behind the toolbar.
    QPalette white = w.ToolBar1->palette();
    white.setColor(QPalette::Window, Qt::white);
    w.ToolBar1->setPalette(white);
}

// Builds the pieces a PreviewSearchBar is made of: panel, text box, previous and next buttons, and
// the hit label.
void buildSearchBar(TF_Preview& w) {
    w.Panel_Localizar = new QFrame(&w);
    w.Panel_Localizar->setObjectName(QStringLiteral("Panel_Localizar"));
    auto* row = new QHBoxLayout(w.Panel_Localizar);
    row->setContentsMargins(6, 3, 6, 3);
    auto* caption = new QLabel(QStringLiteral("Localizar:"), w.Panel_Localizar);
    w.edtLocalizar = new QLineEdit(w.Panel_Localizar);
    w.edtLocalizar->setObjectName(QStringLiteral("edtLocalizar"));
    w.edtLocalizar->setToolTip(QStringLiteral("Enter: próxima ocorrência; Shift+Enter: anterior; Esc: fechar"));
    // Capped at 260 pixels, so the buttons and the hit label stay next to the text.
    w.edtLocalizar->setMaximumWidth(260);
    w.btnLocalizarAnterior = glyphButton(w.Panel_Localizar, QStringLiteral("btnLocalizarAnterior"),
                                         QStringLiteral("Ocorrência anterior (Shift+F3)"), QStyle::SP_ArrowUp);
    w.btnLocalizarProxima = glyphButton(w.Panel_Localizar, QStringLiteral("btnLocalizarProxima"),
                                        QStringLiteral("Próxima ocorrência (F3)"), QStyle::SP_ArrowDown);
    w.lblLocalizar = new QLabel(w.Panel_Localizar);
    w.lblLocalizar->setObjectName(QStringLiteral("lblLocalizar"));
    row->addWidget(caption);
    row->addWidget(w.edtLocalizar);
    row->addWidget(w.btnLocalizarAnterior);
    row->addWidget(w.btnLocalizarProxima);
    row->addWidget(w.lblLocalizar);
    row->addStretch(1);
    // Starts hidden and is shown only when a search is opened.
    w.Panel_Localizar->hide();
}

// A fixed 15-pixel strip whose bold black label starts out as "...".
void buildStatusLine(TF_Preview& w) {
    w.Panel1 = new QWidget(&w);
    w.Panel1->setObjectName(QStringLiteral("Panel1"));
    w.Panel1->setFixedHeight(15);
    auto* statusRow = new QHBoxLayout(w.Panel1);
    statusRow->setContentsMargins(4, 0, 4, 0);
    w.L_Status = new QLabel(QStringLiteral("..."), w.Panel1);
    w.L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont bold = w.L_Status->font();
    bold.setBold(true);
    w.L_Status->setFont(bold);
    QPalette black = w.L_Status->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    w.L_Status->setPalette(black);
    statusRow->addWidget(w.L_Status);
}

// The items' keys work anywhere in the window, the menu open or not.
void buildPopupMenu(TF_Preview& w) {
    PopupMenuBuilder menu(&w, QStringLiteral("PopupMenu1"), PopupMenuBuilder::Keys::InWindow);
    w.PopupMenu1 = menu.menu();
    w.Imprime1 = menu.item(QStringLiteral("Imprime1"), QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    menu.separator();
    w.Irparapgina1 = menu.item(QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."),
                               QKeySequence(Qt::CTRL | Qt::Key_G));
    w.Zoom1 = menu.item(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    w.Localizar1 =
        menu.item(QStringLiteral("Localizar1"), QStringLiteral("Localizar ..."), QKeySequence(Qt::CTRL | Qt::Key_F));
    w.Miniaturas1 =
        menu.item(QStringLiteral("Miniaturas1"), QStringLiteral("Miniaturas"), QKeySequence(Qt::CTRL | Qt::Key_M));
    // Checkable like B_Miniaturas, so both can show the thumbnails' state.
    w.Miniaturas1->setCheckable(true);
    menu.separator();
    // Esc closes the window through this item; in the search box, PreviewSearch's filter takes the
    // key first.
    w.Sair1 = menu.item(QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));
    // Attaches the menu to the window's context-menu request.
    popUpOnContextMenu(w.PopupMenu1, &w);
}

} // namespace

// Built once on first use. There are nine items: three named fit modes followed by six
// percentages, in this order.
const QStringList& previewZoomItems() {
    static const QStringList items = {
        QStringLiteral("Largura da Página"),
        QStringLiteral("Página Inteira"),
        QStringLiteral("Tamanho Normal"),
        QStringLiteral("10%"),
        QStringLiteral("25%"),
        QStringLiteral("50%"),
        QStringLiteral("75%"),
        QStringLiteral("100%"),
        QStringLiteral("150%"),
    };
    return items;
}

void buildPreviewWidgets(TF_Preview& w, const PreviewPages& pages) {
    // The layout is installed on the window itself with no margins or spacing.
    auto* layout = new QVBoxLayout(&w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The viewer and the thumbnail strip read the same pages.
    w.ppViewer1 = new ReportViewer(pages, &w);
    w.ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    w.Miniaturas = new ThumbnailStrip(pages, &w);
    w.Miniaturas->setObjectName(QStringLiteral("Miniaturas"));
    // The strip starts hidden; its space goes to the viewer until it is shown.
    w.Miniaturas->hide();

    buildToolBar(w);
    buildSearchBar(w);
    // buildToolBar and buildSearchBar must have run before this point, since their panels are
    // added here.
    layout->addWidget(w.ToolBar1);
    auto* Bevel_Panel = new QFrame(&w); // the toolbar's bottom line
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    layout->addWidget(Bevel_Panel);
    layout->addWidget(w.Panel_Localizar);
    // The viewer's stretch of 1 takes the spare width next to the strip, and the row's stretch of
    // 1 takes the window's spare height.
    auto* centre = new QHBoxLayout;
    centre->setSpacing(0);
    centre->addWidget(w.Miniaturas);
    centre->addWidget(w.ppViewer1, 1);
    layout->addLayout(centre, 1);

    buildStatusLine(w);
    layout->addWidget(w.Panel1);

    // Built last; it adds no widget to the layout.
    buildPopupMenu(w);
}

} // namespace korva
