/*
 * Shared base of the look-up dialogs: a toolbar, a search panel (field list, operator list, search
 * word, case radios) and a grid over a model on query_. Subclass constructors call
 * buildToolbarStart and then buildBody; their Open methods call abreConsulta, which wraps the SQL
 * in marker lines and opens it through openLines and reopen. A search rebuilds the lines from
 * searchBaseLines, replaces the condition marker, appends the subclass's extra lines and reopens.
 * A title click replaces only the order in the current SQL. Subclass hooks run after each open
 * (afterOpen), decide auto-closing (endsOnRowCount, beforeSingleRowClose) and run on show
 * (FormShow).
 */
#include "wrapped_search_dialog.h"

#include "platform/exception.h"
#include "platform/ui/guarded.h"
#include "platform/ui/popup_menu_builder.h"
#include "platform/ui/wait_cursor.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korva {

// DefaultOperator counts in this order: 1 is "Iniciado" and 3 is "Contendo". The chosen text goes
// to search::conditionLine.
QStringList operadoresPesquisa() {
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

WrappedSearchDialog::WrappedSearchDialog(const QString& objectName, const QString& queryName, QWidget* parent,
                                         const SearchMenuNames& menuNames)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("Pesquisa"));
    setSizeGripEnabled(true);
    // The model reads query_, so each change to the query is followed by model_->reload().
    model_ = new QueryTableModel(query_, this);
    model_->setObjectName(queryName);

    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);

    PopupMenuBuilder menu1(this, QStringLiteral("PopupMenu1"));
    PopupMenu1 = menu1.menu();
    Pesquisar1 = menu1.item(QStringLiteral("Pesquisar1"), menuNames.pesquisar1Caption, Qt::Key_F3,
                            [this] { Pesquisar1Click(); });
    menu1.separator(menuNames.separatorName);
    OK1 = menu1.item(QStringLiteral("OK1"), QStringLiteral("OK"), Qt::Key_Return, [this] { OK1Click(); });
    Cancela1 =
        menu1.item(QStringLiteral("Cancela1"), QStringLiteral("Cancela"), Qt::Key_Escape, [this] { Cancela1Click(); });
    PopupMenuBuilder menu2(this, QStringLiteral("PopupMenu2"));
    PopupMenu2 = menu2.menu();
    Localizar1 =
        menu2.item(menuNames.localizarName, menuNames.localizarCaption, Qt::Key_Return, [this] { Localizar1Click(); });
    popUpOnContextMenu(PopupMenu1, this);
}

WrappedSearchDialog::~WrappedSearchDialog() = default;

// Must run before buildBody: buildBody adds B_Tabela to this toolbar, and buildSearchPanel wires
// B_Localiza only if it already exists.
void WrappedSearchDialog::buildToolbarStart(bool searchButtonInToolbar) {
    toolbar = search::buildToolbarStrip(this, layout_);
    const search::OkCancelaButtons okCancela = search::addOkCancelaButtons(toolbar);
    B_OK = okCancela.B_OK;
    B_Cancela = okCancela.B_Cancela;
    connectGuarded(B_OK, &QAbstractButton::clicked, this, [this] { B_OKClick(); });
    connectGuarded(B_Cancela, &QAbstractButton::clicked, this, [this] { B_CancelaClick(); });
    if (searchButtonInToolbar) {
        search::addToolbarDivider(toolbar); // Localizar stands apart from OK and Cancela
        B_Localiza = search::addLocalizaButton(toolbar);
    }
}

void WrappedSearchDialog::buildBody() {
    // A subclass that made B_Tabela itself keeps its own.
    if (!B_Tabela) B_Tabela = search::addTabelaButton(toolbar);
    buildSearchPanel();
    buildGrid();
}

void WrappedSearchDialog::buildSearchPanel() {
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    panelLayout_ = new QVBoxLayout(Panel1);
    panelLayout_->setContentsMargins(6, 4, 6, 4);
    panelLayout_->setSpacing(3);
    auto* row = new QHBoxLayout;
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(140);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(operadoresPesquisa());
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setMaxLength(search::kMaxWordLength);
    // The filter turns Return in the search word into a search instead of OK.
    Word_Search->installEventFilter(this);
    popUpOnContextMenu(PopupMenu2, Word_Search);
    connectGuarded(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(); });
    row->addWidget(ComboBox1, 2);
    row->addWidget(ComboBox2, 1);
    row->addWidget(Word_Search, 3);
    // B_Localiza is connected only here, so a subclass must create it before buildBody. A button
    // whose parent is not the toolbar strip joins the search row.
    if (B_Localiza) {
        if (B_Localiza->parent() != toolbar.ToolBar2) row->addWidget(B_Localiza);
        connectGuarded(B_Localiza, &QAbstractButton::clicked, this, [this] { B_LocalizaClick(); });
    }
    panelLayout_->addLayout(row);
    // This radio row is panelLayout_'s second item; the report dialog deletes it at index 1 after
    // moving the radios out.
    auto* radios = new QHBoxLayout;
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    radios->addWidget(RadioMaiuscula);
    radios->addWidget(RadioMinuscula);
    radios->addWidget(RadioIdentico);
    radios->addStretch(1);
    panelLayout_->addLayout(radios);
    layout_->addWidget(Panel1);
}

void WrappedSearchDialog::buildGrid() {
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(model_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setTabKeyNavigation(true);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->verticalHeader()->setFixedWidth(12); // the row indicator
    QHeaderView* titles = DBGrid1->horizontalHeader();
    QFont bold = titles->font();
    bold.setBold(true);
    titles->setFont(bold);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    popUpOnContextMenu(PopupMenu1, DBGrid1);
    connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    connectGuarded(titles, &QHeaderView::sectionClicked, this, [this](int column) { DBGrid1TitleClick(column); });
    layout_->addWidget(DBGrid1, 1);
}

void WrappedSearchDialog::B_OKClick() { done(QDialog::Accepted); }

void WrappedSearchDialog::B_CancelaClick() { done(QDialog::Rejected); }

// F3 searches only while the item is enabled; abreConsulta disables it when there is no word
// search.
void WrappedSearchDialog::Pesquisar1Click() {
    if (Pesquisar1->isEnabled()) B_LocalizaClick();
}

void WrappedSearchDialog::Localizar1Click() {
    B_LocalizaClick(); // a silent abort skips the focus move
    DBGrid1->setFocus();
}

// An empty search word disables the search button; the Global2 dialog overrides this to keep the
// button enabled.
void WrappedSearchDialog::Word_SearchChange() { B_Localiza->setEnabled(!Word_Search->text().isEmpty()); }

QString WrappedSearchDialog::currentConditionLine() const {
    return search::conditionLine(ComboBox1->currentText(), ComboBox2->currentText(), Word_Search->text(), caseMode());
}

search::CaseMode WrappedSearchDialog::caseMode() const {
    if (RadioMaiuscula->isChecked()) return search::CaseMode::Maiuscula;
    if (RadioMinuscula->isChecked()) return search::CaseMode::Minuscula;
    return search::CaseMode::Identico;
}

// Zero rows leave the dialog open. Several rows make row 0 current and stop at Abort. One row goes
// through beforeSingleRowClose and OK. The wait cursor is released before the dialog may close.
void WrappedSearchDialog::B_LocalizaClick() {
    int rows = 0;
    {
        const WaitCursor wait;
        QStringList lines = searchBaseLines();
        search::setCondition(lines, currentConditionLine());
        // The subclass lines follow the condition line, such as the report's " AND ATIVO = 1 ".
        appendAfterCondition(lines);
        openLines(lines);
        rows = model_->rowCount();
    }
    // A subclass returning false from endsOnRowCount, like the Global2 dialog, keeps the dialog
    // open for any row count.
    if (rows == 0 || !endsOnRowCount()) return;
    setCurrentRow(0);
    if (rows > 1) Abort(); // several rows: the user chooses; the calling action stops here
    beforeSingleRowClose();
    B_OKClick();
}

// A column with no field gives -1 and no sort. The current lines keep the search condition, and
// only the order-by place gets the clicked field's name.
void WrappedSearchDialog::DBGrid1TitleClick(int column) {
    const int field = model_->fieldOfColumn(column);
    if (field < 0) return;
    const WaitCursor wait;
    QStringList lines = query_.sql();
    search::setOrderBy(lines, model_->fieldName(field));
    openLines(lines);
}

// Each stored parameter value is set on the new SQL when the query has a parameter of that name;
// other names are skipped.
void WrappedSearchDialog::openLines(const QStringList& lines) {
    query_.close();
    query_.setSql(lines);
    for (const auto& [nome, valor] : parametros_)
        if (db::Param* parametro = query_.findParam(nome)) parametro->setValue(valor);
    reopen();
}

void WrappedSearchDialog::reopen() {
    query_.close();
    model_->reload(); // an empty grid while the query opens, so a failure never leaves stale rows
    query_.open();
    model_->reload();
    DBGrid1->resizeColumnsToContents(); // whole descriptions, not "LINGUIÇA ..."
    // and a little air, so no bold title or value touches the grid's lines
    for (int c = 0; c < model_->columnCount(); ++c) DBGrid1->setColumnWidth(c, DBGrid1->columnWidth(c) + columnPadding);
    // afterOpen runs before row 0 becomes current, so setCurrentRow sees the columns it hid and
    // lands on the first visible one.
    afterOpen();
    if (model_->rowCount() > 0) setCurrentRow(0);
}

void WrappedSearchDialog::fillFieldList() {
    ComboBox1->clear();
    for (int f = 0; f < model_->fieldCount(); ++f) ComboBox1->addItem(model_->fieldName(f));
}

// Both values are 1-based; anything out of range leaves no selection. DefaultField 2 with 5 fields
// selects index 1, while 0 or 6 gives -1.
void WrappedSearchDialog::selectDefaults(int defaultField, int defaultOperator) {
    ComboBox1->setCurrentIndex(defaultField >= 1 && defaultField <= ComboBox1->count() ? defaultField - 1 : -1);
    ComboBox2->setCurrentIndex(defaultOperator >= 1 && defaultOperator <= ComboBox2->count() ? defaultOperator - 1
                                                                                             : -1);
}

// Every column is shown again except those whose field is named ROWID in any case, so an earlier
// query's hidden columns do not persist.
void WrappedSearchDialog::hideRowIdColumns() {
    for (int c = 0; c < model_->columnCount(); ++c) {
        const int field = model_->fieldOfColumn(c);
        DBGrid1->setColumnHidden(c, field >= 0 && model_->fieldName(field).toUpper() == QLatin1String("ROWID"));
    }
}

// If the selected entry was ROWID, the entry that took its place becomes current, or the last one.
// With 3 entries and ROWID at 2 selected, index 1 is chosen.
void WrappedSearchDialog::removeRowIdEntry() {
    int rowId = -1;
    for (int i = 0; i < ComboBox1->count(); ++i)
        if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID")) rowId = i;
    if (rowId < 0) return;
    const int selected = ComboBox1->currentIndex();
    ComboBox1->removeItem(rowId);
    if (selected == rowId) ComboBox1->setCurrentIndex(rowId < ComboBox1->count() ? rowId : ComboBox1->count() - 1);
}

int WrappedSearchDialog::currentRow() const {
    const QModelIndex current = DBGrid1->currentIndex();
    // With no current cell, the first row counts as chosen; an empty grid gives -1.
    return current.isValid() ? current.row() : (model_->rowCount() > 0 ? 0 : -1);
}

// The current cell goes to the first visible column. With selectsCurrentRow the row is selected as
// well; without it only the current cell moves.
void WrappedSearchDialog::setCurrentRow(int row) {
    int column = 0;
    while (column < model_->columnCount() && DBGrid1->isColumnHidden(column)) ++column;
    const QModelIndex index = model_->index(row, column);
    if (selectsCurrentRow)
        DBGrid1->setCurrentIndex(index);
    else
        DBGrid1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

// field is 0-based and out of range throws even on an empty result; a row outside the result gives
// Null. The row number is used as the query's bookmark.
Variant WrappedSearchDialog::valueAt(int row, int field) {
    if (field < 0 || field >= query_.fieldCount())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(field));
    if (row < 0 || row >= model_->rowCount()) return Variant::null();
    query_.gotoBookmark(static_cast<db::Query::Bookmark>(row));
    return query_.field(field).asVariant();
}

void WrappedSearchDialog::FormShow() {
    // abreConsulta sets Tag to 1 when the search panel shows.
    if (Tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void WrappedSearchDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The filter is installed on each show on every panel child present then, so controls a
    // subclass added after buildSearchPanel also search on Return.
    if (Panel1)
        for (QWidget* control : Panel1->findChildren<QWidget*>()) control->installEventFilter(this);
    guarded([this] { FormShow(); })();
}

// These keys run the same actions as the menu items; each call is guarded.
void WrappedSearchDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: guarded([this] { OK1Click(); })(); return;
    case Qt::Key_Escape: guarded([this] { Cancela1Click(); })(); return;
    case Qt::Key_F3: guarded([this] { Pesquisar1Click(); })(); return;
    default: QDialog::keyPressEvent(event);
    }
}

bool WrappedSearchDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter anywhere in the search panel (the search box, its options and
    // lists) searches; elsewhere it is OK.
    const auto* control = qobject_cast<QWidget*>(watched);
    const bool inPanel = control && (control == Word_Search || (Panel1 && Panel1->isAncestorOf(control)));
    if (inPanel && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded([this] { Localizar1Click(); })();
            // Returning true consumes the key, so neither the control nor keyPressEvent's OK sees
            // it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void WrappedSearchDialog::abreConsulta(const QString& SQL, int DefaultField, int DefaultOperator, bool wordSearch,
                                       const QString& OrderField) {
    QStringList lines{QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"), search::kMarcadorWhere,
                      search::kMarcadorOrderBy};
    // The trimmed, quoted name follows the order-by marker: " NOME " gives an ORDER BY line on
    // NOME.
    if (!OrderField.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + search::quotedName(OrderField.trimmed());
    openLines(lines);

    // Without word search, the panel and search button are hidden, F3 is disabled and Tag 0
    // focuses the grid.
    B_Localiza->setVisible(wordSearch);
    Panel1->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
    if (wordSearch) {
        fillFieldList();
        selectDefaults(DefaultField, DefaultOperator);
        // The defaults are chosen before ROWID is removed, so they count the ROWID entry. With
        // ROWID, CODIGO and NOME, DefaultField 3 selects NOME, which stays selected after the
        // removal.
        removeRowIdEntry();
        // With no valid default field, the first entry is chosen.
        if (ComboBox1->currentIndex() < 0 && ComboBox1->count() > 0) ComboBox1->setCurrentIndex(0);
    }
    Tag = wordSearch ? 1 : 0;
    fitWidthToColumns();
}

// designWidth_ is the first width seen, the size the constructor set. The new width covers the
// visible columns plus the grid's frame, row indicator and scroll bar, clamped between that width
// and 90% of the screen. With 540 and a 1920 screen: a need of 1200 gives 1200, 400 gives 540, and
// 2000 gives 1728.
void WrappedSearchDialog::fitWidthToColumns() {
    if (designWidth_ == 0) designWidth_ = width();
    int columns = 0;
    for (int c = 0; c < model_->columnCount(); ++c)
        if (!DBGrid1->isColumnHidden(c)) columns += DBGrid1->columnWidth(c);
    // The grid fills the window's width: its frame, row indicator and scroll bar besides the columns.
    const int chrome = 2 * DBGrid1->frameWidth() + DBGrid1->verticalHeader()->width() +
                       DBGrid1->verticalScrollBar()->sizeHint().width();
    // Without a screen, a 65536-pixel area stands in for the clamp.
    const QRect screenArea = screen() ? screen()->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
    const int widest = std::max(designWidth_, screenArea.width() * 9 / 10);
    const int wanted = std::clamp(columns + chrome, designWidth_, widest);
    if (wanted == width()) return;
    const int centre = geometry().center().x();
    resize(wanted, height());
    if (testAttribute(Qt::WA_Moved)) // shown before: keep its centre, inside the screen
        move(std::clamp(centre - wanted / 2, screenArea.left(),
                        std::max(screenArea.left(), screenArea.right() - wanted)),
             y());
}

} // namespace korva
