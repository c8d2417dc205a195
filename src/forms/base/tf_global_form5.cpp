/*
 * Base dialog for framework windows: white background, the module's form font, a FormToolBar
 * across the top, and a client area under it. adicionaBotao and adicionaDivisor forward to the
 * toolbar, so descendants append controls in call order. showEvent centres the window once.
 */
#include "tf_global_form5.h"

#include "forms/print_form/form_font.h"

#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace korva {

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setFont(formFont());
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);

    // The strip places itself across the top and follows the window's width.
    Panel_ToolBar = new FormToolBar(this);
    Panel_TopToolBar = Panel_ToolBar->Panel_TopToolBar;
    ToolBar1 = Panel_ToolBar->ToolBar1;
    Bevel_Panel = Panel_ToolBar->Bevel_Panel;
    Panel_Separator_1 = Panel_ToolBar->addDivider(QStringLiteral("Panel_Separator_1"), 1);

    auto* layout = new QVBoxLayout(this);
    // The toolbar is not in the layout, so this top margin keeps it from covering the client area.
    layout->setContentsMargins(0, FormToolBar::toolbarHeight(), 0, 0);
    layout->setSpacing(0);
    areaCliente_ = new QWidget(this);
    areaCliente_->setObjectName(QStringLiteral("areaCliente"));
    layout->addWidget(areaCliente_, 1);

    resize(398, 210);
}

void TF_Global_Form5::showEvent(QShowEvent* event) {
    // centrada_ limits centring to the first show, so a window the user has moved stays put when
    // it is shown again.
    if (!centrada_) {
        centrada_ = true;
        if (QScreen* tela = screen()) {
            QRect frame = frameGeometry();
            // The frame rectangle includes the title bar, and the available geometry excludes task
            // bars.
            frame.moveCenter(tela->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QDialog::showEvent(event);
}

TSpeedButton* TF_Global_Form5::adicionaBotao(const QString& name, ToolbarGlyph glyph, const QString& caption,
                                             const QString& hint) {
    return Panel_ToolBar->addButton(name, glyph, caption, hint);
}

QWidget* TF_Global_Form5::adicionaDivisor(const QString& name) { return Panel_ToolBar->addDivider(name); }

} // namespace korva
