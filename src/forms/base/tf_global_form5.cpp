#include "tf_global_form5.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

namespace korva {

namespace {

QFrame* painelBranco(const QString& name, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::NoFrame);
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, Qt::white);
    panel->setPalette(p);
    return panel;
}

} // namespace

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel_ToolBar = painelBranco(QStringLiteral("Panel_ToolBar"), this);
    Panel_ToolBar->setFixedHeight(37);
    auto* toolBarColumn = new QVBoxLayout(Panel_ToolBar);
    toolBarColumn->setContentsMargins(0, 0, 0, 0);
    toolBarColumn->setSpacing(0);

    Panel_TopToolBar = painelBranco(QStringLiteral("Panel_TopToolBar"), Panel_ToolBar);
    Panel_TopToolBar->setFixedHeight(5);
    toolBarColumn->addWidget(Panel_TopToolBar);

    ToolBar1 = painelBranco(QStringLiteral("ToolBar1"), Panel_ToolBar);
    ToolBar1->setFixedHeight(30);
    toolBarLayout_ = new QHBoxLayout(ToolBar1);
    toolBarLayout_->setContentsMargins(0, 0, 0, 0);
    toolBarLayout_->setSpacing(0);
    Panel_Separator_1 = painelBranco(QStringLiteral("Panel_Separator_1"), ToolBar1);
    Panel_Separator_1->setFixedWidth(1);
    toolBarLayout_->addWidget(Panel_Separator_1);
    toolBarLayout_->addStretch(1);
    toolBarColumn->addWidget(ToolBar1);
    toolBarColumn->addStretch(1);

    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(3);
    toolBarColumn->addWidget(Bevel_Panel);

    layout->addWidget(Panel_ToolBar);
    areaCliente_ = new QWidget(this);
    areaCliente_->setObjectName(QStringLiteral("areaCliente"));
    layout->addWidget(areaCliente_, 1);

    resize(398, 210);
}

void TF_Global_Form5::showEvent(QShowEvent* event) {
    if (!centrada_) {
        centrada_ = true;
        if (QScreen* tela = screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(tela->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QDialog::showEvent(event);
}

void TF_Global_Form5::adicionaAoToolBar(QWidget* item) {
    item->setParent(ToolBar1);
    toolBarLayout_->insertWidget(toolBarLayout_->count() - 1, item, 0, Qt::AlignVCenter);
}

QWidget* TF_Global_Form5::criaDivisor(const QString& name) {
    auto* divisor = new QFrame(ToolBar1);
    divisor->setObjectName(name);
    divisor->setFrameShape(QFrame::VLine);
    divisor->setFrameShadow(QFrame::Sunken);
    divisor->setFixedSize(8, 22);
    return divisor;
}

} // namespace korva
