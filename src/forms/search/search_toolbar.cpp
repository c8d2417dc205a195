#include "search_toolbar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::search {

ToolbarStrip buildToolbarStrip(QWidget* window) {
    ToolbarStrip s;
    s.Panel_ToolBar = new QWidget(window);
    s.Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    s.Panel_ToolBar->setFixedHeight(37);
    s.Panel_ToolBar->setAutoFillBackground(true);
    QPalette white = s.Panel_ToolBar->palette();
    white.setColor(QPalette::Window, Qt::white);
    s.Panel_ToolBar->setPalette(white);

    auto* column = new QVBoxLayout(s.Panel_ToolBar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    s.Panel_TopToolBar = new QWidget(s.Panel_ToolBar);
    s.Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    s.Panel_TopToolBar->setFixedHeight(5);
    column->addWidget(s.Panel_TopToolBar);

    s.ToolBar2 = new QWidget(s.Panel_ToolBar);
    s.ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    s.bar = new QHBoxLayout(s.ToolBar2);
    s.bar->setContentsMargins(2, 0, 2, 0);
    s.bar->setSpacing(0);
    column->addWidget(s.ToolBar2, 1);

    s.Bevel_Panel = new QFrame(s.Panel_ToolBar);
    s.Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    s.Bevel_Panel->setFrameShape(QFrame::HLine);
    s.Bevel_Panel->setFrameShadow(QFrame::Sunken);
    column->addWidget(s.Bevel_Panel);
    return s;
}

QToolButton* addToolbarButton(ToolbarStrip& strip, const QString& name, const QString& caption, int width) {
    auto* b = new QToolButton(strip.ToolBar2);
    b->setObjectName(name);
    b->setText(caption);
    b->setAutoRaise(true);
    b->setFixedSize(width, 26);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setStyleSheet(QStringLiteral("QToolButton { font-weight: bold; color: navy; }"));
    strip.bar->addWidget(b);
    return b;
}

void addToolbarDivider(ToolbarStrip& strip) {
    auto* divider = new QFrame(strip.ToolBar2);
    divider->setObjectName(QStringLiteral("ToolButton2"));
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    strip.bar->addSpacing(4);
    strip.bar->addWidget(divider);
    auto* spacer = new QWidget(strip.ToolBar2);
    spacer->setObjectName(QStringLiteral("Panel2"));
    spacer->setFixedWidth(1);
    strip.bar->addWidget(spacer);
    strip.bar->addSpacing(4);
}

void finishToolbar(ToolbarStrip& strip) { strip.bar->addStretch(1); }

} // namespace korva::search
