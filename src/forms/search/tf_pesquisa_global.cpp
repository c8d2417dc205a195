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
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    setWindowTitle(QStringLiteral("Pesquisa"));
    model_ = new QueryTableModel(query_, this);
    model_->setObjectName(QStringLiteral("Query"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    toolbar = search::buildToolbarStrip(this, layout);
    const search::OkCancelaButtons okCancela = search::addOkCancelaButtons(toolbar, 76);
    B_OK = okCancela.B_OK;
    B_Cancela = okCancela.B_Cancela;
    search::addToolbarDivider(toolbar);
    B_Tabela = search::addTabelaButton(toolbar);
    connectGuarded(B_OK, &QAbstractButton::clicked, this, [this] { B_OKClick(); });
    connectGuarded(B_Cancela, &QAbstractButton::clicked, this, [this] { B_CancelaClick(); });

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
    Word_Search = new QLineEdit(QStringLiteral("%"), Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->installEventFilter(this);
    auto* pesquisa = new QToolButton(Panel1);
    B_Pesquisa = pesquisa;
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    pesquisa->setIcon(toolbarGlyph(ToolbarGlyph::Localiza));
    pesquisa->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connectGuarded(B_Pesquisa, &QAbstractButton::clicked, this, [this] { B_PesquisaClick(); });
    wordRow->addWidget(Word_Search, 1);
    wordRow->addWidget(B_Pesquisa);
    panel->addLayout(wordRow);
    layout->addWidget(Panel1);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(model_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->verticalHeader()->setFixedWidth(12);
    QFont bold = DBGrid1->horizontalHeader()->font();
    bold.setBold(true);
    DBGrid1->horizontalHeader()->setFont(bold);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { B_OKClick(); });
    connectGuarded(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
                   [this](int column) { DBGrid1TitleClick(column); });
    layout->addWidget(DBGrid1, 1);

    PopupMenuBuilder menu1(this, QStringLiteral("PopupMenu1"));
    PopupMenu1 = menu1.menu();
    Pesquisar1 = menu1.item(QStringLiteral("Pesquisar1"), QStringLiteral("&Pesquisar"), Qt::Key_F3,
                            [this] { B_PesquisaClick(); });
    menu1.separator();
    OK1 = menu1.item(QStringLiteral("OK1"), QStringLiteral("OK"), Qt::Key_Return, [this] { B_OKClick(); });
    Cancela1 =
        menu1.item(QStringLiteral("Cancela1"), QStringLiteral("Cancela"), Qt::Key_Escape, [this] { B_CancelaClick(); });
    PopupMenuBuilder menu2(this, QStringLiteral("PopupMenu2"));
    PopupMenu2 = menu2.menu();
    Pesquisar2 = menu2.item(QStringLiteral("Pesquisar2"), QStringLiteral("&Localizar"), Qt::Key_Return,
                            [this] { Pesquisar2Click(); });
    popUpOnContextMenu(PopupMenu1, this);
    popUpOnContextMenu(PopupMenu2, Panel1);

    resize(426, 336);
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

void TF_PesquisaGlobal::setWordParameter() {
    db::Param* param = query_.findParam(QStringLiteral("WordSearch"));
    if (!param) return;
    // Folded as the server folds a column, accented letters included.
    const QString word = foldUpper(search::withoutNul(Word_Search->text().trimmed()));
    if (RadioButton2->isChecked())
        param->setAsString(word + QLatin1Char('%'));
    else if (RadioButton3->isChecked())
        param->setAsString(QLatin1Char('%') + word);
    else
        param->setAsString(QLatin1Char('%') + word + QLatin1Char('%'));
}

void TF_PesquisaGlobal::reopen() {
    query_.close();
    model_->reload();
    query_.open();
    model_->reload();
    DBGrid1->resizeColumnsToContents();
    if (model_->rowCount() > 0) DBGrid1->setCurrentIndex(model_->index(0, 0));
}

void TF_PesquisaGlobal::FormShow() {
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    if (WordSearch) {
        Word_Search->setFocus();
        setWordParameter();
    } else {
        DBGrid1->setFocus();
    }
    reopen();
}

void TF_PesquisaGlobal::B_PesquisaClick() {
    const WaitCursor wait;
    setWordParameter();
    reopen();
}

void TF_PesquisaGlobal::Pesquisar2Click() {
    B_PesquisaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int column) {
    if (column < 0 || column >= model_->fieldCount()) return;
    const QString name = model_->fieldName(column);
    // The grid is refilled whatever happens, also when the sort falls back.
    struct Refill {
        TF_PesquisaGlobal* self;
        ~Refill() {
            self->model_->reload();
            if (self->model_->rowCount() > 0) self->DBGrid1->setCurrentIndex(self->model_->index(0, 0));
        }
    } refill{this};
    OrdenaPorTitulo(query_, name);
}

Variant TF_PesquisaGlobal::Open() {
    struct Closer {
        db::Query& q;
        ~Closer() { q.close(); }
    } closer{query_};
    if (exec() != QDialog::Accepted) return Variant::null();
    const QModelIndex current = DBGrid1->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    if (ResultField < 1 || ResultField > query_.fieldCount())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(ResultField - 1));
    if (model_->rowCount() == 0) return Variant::null();
    query_.gotoBookmark(static_cast<db::Query::Bookmark>(row));
    Results.clear();
    for (int f = 0; f < query_.fieldCount(); ++f) Results.push_back(query_.field(f).asVariant());
    return Results.at(static_cast<std::size_t>(ResultField - 1));
}

Variant TF_PesquisaGlobal::GetResults(int index) const {
    if (index < 1 || index > static_cast<int>(Results.size()))
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index - 1));
    return Results[static_cast<std::size_t>(index - 1)];
}

void TF_PesquisaGlobal::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (Panel1)
        for (QWidget* control : Panel1->findChildren<QWidget*>()) control->installEventFilter(this);
    guarded([this] { FormShow(); })();
}

void TF_PesquisaGlobal::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: guarded([this] { B_OKClick(); })(); return;
    case Qt::Key_Escape: guarded([this] { B_CancelaClick(); })(); return;
    case Qt::Key_F3:
        if (Pesquisar1->isEnabled()) guarded([this] { B_PesquisaClick(); })();
        return;
    default: QDialog::keyPressEvent(event);
    }
}

bool TF_PesquisaGlobal::eventFilter(QObject* watched, QEvent* event) {
    // Enter anywhere in the search panel (the search box, its options and
    // lists) searches; elsewhere it is OK.
    const auto* control = qobject_cast<QWidget*>(watched);
    const bool inPanel = control && (control == Word_Search || (Panel1 && Panel1->isAncestorOf(control)));
    if (inPanel && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded([this] { Pesquisar2Click(); })();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace korva
