// The search dialogs' popup menus: items and keys as the dialogs have always
// had them, which menu a right click on each area opens, and where.
#include "search_fixture.h"

#include "forms/search/tf_pesquisa_global.h"
#include "forms/search/tf_pesquisa_global5.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace korva::test {
namespace {

// "name caption key" per item, "-name" per separator.
QStringList itens(const QMenu* menu) {
    QStringList out;
    for (const QAction* a : menu->actions())
        out << (a->isSeparator() ? QString(u'-' + a->objectName())
                                 : QString(a->objectName() + u' ' + a->text() + u' ' + a->shortcut().toString()));
    return out;
}

// Right-clicks `area` (a grid's cells for a grid) as a person does; returns
// the menu that opened, closed again, after checking it opened at the click.
QMenu* menuDoClique(QDialog& janela, QWidget* area) {
    auto* grade = qobject_cast<QAbstractScrollArea*>(area);
    QWidget* alvo = grade ? grade->viewport() : area;
    const QPoint ponto(12, 9);
    QContextMenuEvent clique(QContextMenuEvent::Mouse, ponto, alvo->mapToGlobal(ponto));
    QApplication::sendEvent(alvo, &clique);
    for (QMenu* menu : janela.findChildren<QMenu*>()) {
        if (!menu->isVisible()) continue;
        EXPECT_EQ(menu->pos(), alvo->mapToGlobal(ponto)) << area->objectName().toStdString();
        menu->hide();
        return menu;
    }
    return nullptr;
}

struct CasoDeMenus {
    QDialog* janela;
    QMenu* menu1;
    QStringList itens1;
    QMenu* menu2;
    QStringList itens2;
    std::vector<std::pair<QWidget*, QMenu*>> areas; // right-clicked area, the menu it opens
    QAction* ok;
};

class SearchDialogMenus : public SearchDatabase {};

TEST_F(SearchDialogMenus, ItemsKeysAndTheMenuEachAreaOpens) {
    TF_PesquisaGlobal global;
    global.Query().setText(QStringLiteral("select codigo_produto CODIGO from korva_ven.produto"));
    TF_PesquisaGlobal5 global5;
    const std::vector<CasoDeMenus> casos{
        {&global,
         global.PopupMenu1,
         {QStringLiteral("Pesquisar1 &Pesquisar F3"), QStringLiteral("-"), QStringLiteral("OK1 OK Return"),
          QStringLiteral("Cancela1 Cancela Esc")},
         global.PopupMenu2,
         {QStringLiteral("Pesquisar2 &Localizar Return")},
         {{&global, global.PopupMenu1}, {global.DBGrid1, global.PopupMenu1}, {global.Panel1, global.PopupMenu2}},
         global.OK1},
        {&global5,
         global5.PopupMenu1,
         {QStringLiteral("Pesquisar1 &Localizar F3"), QStringLiteral("-N1"), QStringLiteral("OK1 OK Return"),
          QStringLiteral("Cancela1 Cancela Esc")},
         global5.PopupMenu2,
         {QStringLiteral("Localizar1 Localizar Return")},
         {{&global5, global5.PopupMenu1},
          {global5.DBGrid1, global5.PopupMenu1},
          {global5.Word_Search, global5.PopupMenu2}},
         global5.OK1},
    };
    for (const CasoDeMenus& caso : casos) {
        SCOPED_TRACE(caso.janela->objectName().toStdString());
        EXPECT_EQ(caso.menu1->objectName(), QStringLiteral("PopupMenu1"));
        EXPECT_EQ(itens(caso.menu1), caso.itens1);
        EXPECT_EQ(caso.menu2->objectName(), QStringLiteral("PopupMenu2"));
        EXPECT_EQ(itens(caso.menu2), caso.itens2);
        // The dialog handles Enter, Esc and F3 itself (Enter in the search panel searches):
        // the items' keys work only while a menu is open.
        EXPECT_TRUE(caso.janela->actions().isEmpty());

        caso.janela->show(); // laid out, so a grid's cells lie below its titles
        for (const auto& [area, menu] : caso.areas) EXPECT_EQ(menuDoClique(*caso.janela, area), menu);
        caso.ok->trigger();
        EXPECT_FALSE(caso.janela->isVisible());
        EXPECT_EQ(caso.janela->result(), QDialog::Accepted);
    }
    EXPECT_TRUE(caixas.shown().empty());
}

} // namespace
} // namespace korva::test
