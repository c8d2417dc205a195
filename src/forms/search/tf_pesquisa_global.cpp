/*
 * Runs a look-up over a query the caller writes in full. The constructor builds the shared
 * toolbar, the search panel and the grid. FormShow clears the word and reopens; each search puts
 * the word into the WordSearch parameter and reopens. A title click re-sorts through
 * OrdenaPorTitulo. Open runs the dialog modally; on OK with a chosen row it copies every field of
 * that row into Results, which GetResults reads until the next OK with a row.
 */
#include "tf_pesquisa_global.h"

#include "ordena_por_titulo.h"
#include "search_condition.h"

#include "platform/exception.h"
#include "platform/text_case.h"
#include "platform/ui/guarded.h"
#include "platform/ui/popup_menu_builder.h"
#include "platform/ui/wait_cursor.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent)
    : WrappedSearchDialog(QStringLiteral("F_PesquisaGlobal"), QStringLiteral("Query"), parent,
                          {.pesquisar1Caption = QStringLiteral("&Pesquisar"),
                           .separatorName = QString(),
                           .localizarName = QStringLiteral("Pesquisar2"),
                           .localizarCaption = QStringLiteral("&Localizar")}) {
    // This dialog has always been drawn without a size grip and with its
    // columns fitted tight to their contents.
    setSizeGripEnabled(false);
    // Pesquisar2 names the shared Localizar1 action, so both members refer to one menu item.
    columnPadding = 0;
    Pesquisar2 = Localizar1;

    // The toolbar, Panel1 and the grid are built in this order. Panel1 joins the window layout
    // inside buildModePanel, before buildGrid runs.
    buildToolbarStart(false);
    B_OK->setFixedWidth(76);
    B_Cancela->setFixedWidth(76);
    search::addToolbarDivider(toolbar);
    B_Tabela = search::addTabelaButton(toolbar);
    buildModePanel();
    buildGrid();
    resize(426, 336);
}

void TF_PesquisaGlobal::buildModePanel() {
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(62);
    auto* panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(6, 4, 6, 4);
    auto* modes = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    RadioButton1 = new QRadioButton(QStringLiteral("Conteúdo"), Panel1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setToolTip(QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Iniciado por"), Panel1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setToolTip(QStringLiteral("Considera o início do campo para executar a pesquisa"));
    RadioButton3 = new QRadioButton(QStringLiteral("Finalizado por"), Panel1);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton3->setToolTip(QStringLiteral("Considera o final do campo para executar a pesquisa"));
    modes->addWidget(Label1);
    modes->addWidget(RadioButton1);
    modes->addWidget(RadioButton2);
    modes->addWidget(RadioButton3);
    modes->addStretch(1);
    panel->addLayout(modes);
    auto* wordRow = new QHBoxLayout;
    // The initial "%" never reaches a search, because FormShow clears the box before the first
    // one.
    Word_Search = new QLineEdit(QStringLiteral("%"), Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->installEventFilter(this); // Enter in it searches
    auto* pesquisa = new QToolButton(Panel1);
    B_Pesquisa = pesquisa;
    // B_Localiza is pointed at the panel's button, so the shared code that works through
    // B_Localiza acts on this button.
    B_Localiza = B_Pesquisa;
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    pesquisa->setIcon(toolbarGlyph(ToolbarGlyph::Localiza));
    pesquisa->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connectGuarded(B_Pesquisa, &QAbstractButton::clicked, this, [this] { B_LocalizaClick(); });
    wordRow->addWidget(Word_Search, 1);
    wordRow->addWidget(B_Pesquisa);
    panel->addLayout(wordRow);
    windowLayout()->addWidget(Panel1);
    popUpOnContextMenu(PopupMenu2, Panel1); // the search box keeps its own edit menu
}

void TF_PesquisaGlobal::setWordParameter() {
    db::Param* param = query().findParam(QStringLiteral("WordSearch"));
    // A query without a WordSearch parameter is opened as it stands.
    if (!param) return;
    // Folded as the server folds a column, accented letters included.
    const QString word = foldUpper(search::withoutNul(Word_Search->text().trimmed()));
    // Example: "  ana " with Iniciado por gives ANA%. With Conteúdo, or with no mode checked, it
    // gives %ANA%. An empty word gives %%, which LIKE matches against every non-null value.
    if (RadioButton2->isChecked())
        param->setAsString(word + QLatin1Char('%'));
    else if (RadioButton3->isChecked())
        param->setAsString(QLatin1Char('%') + word);
    else
        param->setAsString(QLatin1Char('%') + word + QLatin1Char('%'));
}

void TF_PesquisaGlobal::FormShow() {
    // With WordSearch off, the panel is hidden, the search action is disabled and the parameter
    // keeps whatever the caller set.
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    if (WordSearch) {
        Word_Search->setFocus();
        // The box was just cleared, so the first open uses the pattern %% and lists every row it
        // allows.
        setWordParameter();
    } else {
        DBGrid1->setFocus();
    }
    reopen();
}

void TF_PesquisaGlobal::B_LocalizaClick() {
    const WaitCursor wait;
    setWordParameter();
    reopen();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int column) {
    // Grid columns are taken directly as field indexes here; the model's column map is not
    // consulted.
    if (column < 0 || column >= model().fieldCount()) return;
    const QString name = model().fieldName(column);
    // The grid is refilled whatever happens, also when the sort falls back.
    struct Refill {
        TF_PesquisaGlobal* self;
        // The destructor also runs while the abort of a failed sort unwinds. Either way the grid
        // shows the text the query ended with, on its first row.
        ~Refill() {
            self->model().reload();
            if (self->model().rowCount() > 0) self->setCurrentRow(0);
        }
    } refill{this};
    OrdenaPorTitulo(query(), name);
}

Variant TF_PesquisaGlobal::Open() {
    // Declared first, so it is destroyed after every other local, on each return and each throw.
    const QueryCloser closeQuery(query());
    if (exec() != QDialog::Accepted) return Variant::null();
    const int row = currentRow();
    // ResultField is checked after the dialog closes, even when no row is chosen. The message
    // shows it 0-based, so ResultField 0 reports (-1).
    if (ResultField < 1 || ResultField > query().fieldCount())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(ResultField - 1));
    // A cancel or a row-less OK returns before Results is cleared, so GetResults still answers
    // from the last OK that had a row.
    if (row < 0) return Variant::null();
    Results.clear();
    for (int f = 0; f < query().fieldCount(); ++f) Results.push_back(valueAt(row, f));
    return Results.at(static_cast<std::size_t>(ResultField - 1));
}

Variant TF_PesquisaGlobal::GetResults(int index) const {
    // index is 1-based, but the message shows it 0-based.
    if (index < 1 || index > static_cast<int>(Results.size()))
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index - 1));
    return Results[static_cast<std::size_t>(index - 1)];
}

} // namespace korva
