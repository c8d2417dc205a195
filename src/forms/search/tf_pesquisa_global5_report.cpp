/*
 * Builds the report look-up on the shared dialog, driven by parametrosPesquisa. The constructor
 * moves the case radios into a lower row beside the Ativos/Inativos boxes and adds a bar of mark
 * buttons under the grid. Open reads the parameters, maps the search-list entries onto the fixed
 * grid columns, runs the modal loop and collects texts. Each search rebuilds the base lines
 * through searchBaseLines, lets the shared code place the condition, and then appends the activity
 * filter through appendAfterCondition. The parameters return to defaults after Open reads the
 * choice, on an error, and on any close other than OK.
 */
#include "tf_pesquisa_global5_report.h"

#include "platform/exception.h"
#include "platform/ui/guarded.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : WrappedSearchDialog(QStringLiteral("F_PesquisaGlobal5Report"), QStringLiteral("Query"), parent) {
    buildToolbarStart(false);
    search::addToolbarDivider(toolbar);
    B_Localiza = search::addLocalizaButton(toolbar);
    buildBody();
    cxGrid1 = DBGrid1;
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->horizontalHeader()->setSectionsClickable(false); // no title-click sort of its own
    cxGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    QPalette colours = cxGrid1->palette();
    colours.setColor(QPalette::Highlight, QColor(10, 36, 106));
    colours.setColor(QPalette::HighlightedText, Qt::white);
    cxGrid1->setPalette(colours);

    // The case radio buttons move into Panel3; the activity boxes sit beside them.
    Panel3 = new QWidget(Panel1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* caseRow = new QHBoxLayout(Panel3);
    caseRow->setContentsMargins(0, 0, 0, 0);
    caseRow->addWidget(RadioMaiuscula);
    caseRow->addWidget(RadioMinuscula);
    caseRow->addWidget(RadioIdentico);
    pnlAtivo = new QWidget(Panel1);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    auto* activity = new QHBoxLayout(pnlAtivo);
    activity->setContentsMargins(0, 0, 0, 0);
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    activity->addWidget(chkAtivos);
    activity->addWidget(chkInativos);
    connectGuarded(chkAtivos, &QCheckBox::clicked, this, [this] { B_LocalizaClick(); });
    connectGuarded(chkInativos, &QCheckBox::clicked, this, [this] { B_LocalizaClick(); });
    auto* lower = new QHBoxLayout;
    lower->addWidget(Panel3);
    lower->addStretch(1);
    lower->addWidget(pnlAtivo);
    delete panelLayout()->takeAt(1); // the radio row built by the shared code, now empty
    panelLayout()->addLayout(lower);

    // The mark bar sits under the grid; Open shows it only when the parameters ask for multiple
    // selection.
    pnlMultiplasSelecao = new QWidget(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    pnlMultiplasSelecao->setFixedHeight(25);
    auto* marks = new QHBoxLayout(pnlMultiplasSelecao);
    marks->setContentsMargins(2, 0, 2, 0);
    const auto markButton = [this, marks](const char* name, const QString& glyph, const QString& hint) {
        auto* b = new QToolButton(pnlMultiplasSelecao);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(glyph);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        marks->addWidget(b);
        return b;
    };
    b_SelecionarTodos = markButton("b_SelecionarTodos", QStringLiteral("☑"), QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = markButton("b_DesmarcarTodos", QStringLiteral("☐"), QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = markButton("b_InverterSelecao", QStringLiteral("⇄"), QStringLiteral("Inverter Seleção"));
    marks->addStretch(1);
    connectGuarded(b_SelecionarTodos, &QAbstractButton::clicked, this, [this] { b_SelecionarTodosClick(); });
    connectGuarded(b_DesmarcarTodos, &QAbstractButton::clicked, this, [this] { b_DesmarcarTodosClick(); });
    connectGuarded(b_InverterSelecao, &QAbstractButton::clicked, this, [this] { b_InverterSelecaoClick(); });
    windowLayout()->addWidget(pnlMultiplasSelecao);

    // Grid column 0 shows each row's mark, and each row's text colour comes from corDaLinha.
    model().setCheckColumn(grdColunSelecionado);
    model().setRowColour([this](int row) { return corDaLinha(row); });
    LimpaParametros(); // FormCreate
    resize(526, 380);
}

// Opens the base lines with their markers still unreplaced, so the grid shows the caller's rows
// with no search condition.
void TF_PesquisaGlobal5Report::MontaConsulta() { openLines(searchBaseLines()); }

// The caller's SQL becomes a derived table T, followed by the WHERE and ORDER BY marker lines that
// the shared search and the title-click sort replace.
QStringList TF_PesquisaGlobal5Report::searchBaseLines() {
    return {QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql, QStringLiteral(") T "),
            search::kMarcadorWhere, search::kMarcadorOrderBy};
}

// Adds one line after the condition, and only while the activity boxes show. With the flag field
// ATIVO and only Ativos checked, the line is " AND ATIVO = 1 ". With only Inativos checked, it is
// " AND ATIVO = 0 ". With both checked, an empty line adds no filter.
void TF_PesquisaGlobal5Report::appendAfterCondition(QStringList& lines) {
    if (pnlAtivo->isHidden()) return;
    const QString& campo = parametrosPesquisa.nomeCampoAtivo;
    if (chkAtivos->isChecked() && !chkInativos->isChecked())
        lines << QStringLiteral(" AND ") + campo + QStringLiteral(" = 1 ");
    else if (chkInativos->isChecked() && !chkAtivos->isChecked())
        lines << QStringLiteral(" AND ") + campo + QStringLiteral(" = 0 ");
    else
        lines << QString();
}

void TF_PesquisaGlobal5Report::B_LocalizaClick() {
    // With the activity boxes shown and neither checked, the search is refused with a message, and
    // the query and grid stay as they were.
    if (!pnlAtivo->isHidden() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        showMessage(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                    QStringLiteral("Informação"), MessageIcon::Information);
        return;
    }
    MontaConsulta(); // drops any earlier condition
    WrappedSearchDialog::B_LocalizaClick();
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open() {
    std::optional<QStringList> list;
    const QueryCloser closeQuery(query());
    try {
        TParametrosPesquisa& p = parametrosPesquisa;
        const bool multipla = p.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setHidden(!multipla);
        // When no flag field is given, any occurrence of ATIVO in the upper-cased SQL, even inside
        // a longer word, makes ATIVO the flag field.
        if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
            p.nomeCampoAtivo = QStringLiteral("ATIVO");
        pnlAtivo->setHidden(p.nomeCampoAtivo.isEmpty());

        // The previous use's column map is cleared before the new query opens, so it never applies
        // to the new query's fields.
        model().setColumnMap({});
        MontaConsulta();
        B_Localiza->show();
        Panel1->show();
        Pesquisar1->setEnabled(true);

        // Each search-list entry i goes to grid column i with multiple selection, so field SEL at
        // 0 fills the check column. It goes to column i + 1 in single choice, leaving column 0
        // free. For example, single choice with 3 fields fills columns 1 to 3. A field count that
        // reaches column 11 throws, and Open then returns nothing.
        fillFieldList();
        std::vector<int> columns(kGridColumns, -1);
        int entradaAtivo = -1;
        int entradaSel = -1;
        campoAtivo_ = -1;
        for (int i = 0; i < ComboBox1->count(); ++i) {
            const QString name = ComboBox1->itemText(i).toUpper();
            if (!p.nomeCampoAtivo.isEmpty() && name == p.nomeCampoAtivo) entradaAtivo = i;
            if (multipla && name == QLatin1String("SEL")) entradaSel = i;
            const int column = multipla ? i : i + 1;
            if (column >= kGridColumns) throw Exception(QStringLiteral("Grid index out of range (%1)").arg(column));
            columns[static_cast<std::size_t>(column)] = i;
        }
        // The flag field is also mapped to the hidden column 10, so corDaLinha and the filter keep
        // it while its search entry is removed.
        if (entradaAtivo >= 0) {
            campoAtivo_ = entradaAtivo;
            columns[grdAtivo] = entradaAtivo;
        }
        model().setColumnMap(columns);
        model().reload(); // the marks start from SEL under the new map

        if (entradaAtivo >= 0) ComboBox1->removeItem(entradaAtivo);
        // afterOpen hides the columns from this index up to 9. In single choice with 3 entries
        // left, the value is 4, so columns 4 to 9 are hidden.
        colunasVisiveis_ = ComboBox1->count() + (multipla ? 0 : 1);
        ajustaColunas_ = ComboBox1->count() > 3;
        multipla_ = multipla;
        // afterOpen runs again because the reopen inside MontaConsulta ran it with the previous
        // use's column flags.
        afterOpen();
        if (entradaSel >= 0) {
            // Removing the flag entry shifts later entries down by one. With ATIVO at 2 and SEL at
            // 4, SEL is removed at 3.
            const int at = entradaSel > entradaAtivo && entradaAtivo >= 0 ? entradaSel - 1 : entradaSel;
            ComboBox1->removeItem(at);
        }
        // The defaults count in the list left after the flag and SEL entries are removed.
        selectDefaults(p.DefaultField, p.DefaultOperator);
        if (ComboBox1->currentIndex() < 0 && ComboBox1->count() > 0) ComboBox1->setCurrentIndex(0);
        // Tag 1 makes the shared FormShow focus and select the search word.
        Tag = 1;

        if (exec() != QDialog::Accepted) return std::nullopt;

        list.emplace();
        const int rows = model().rowCount();
        if (multipla) {
            for (int row = 0; row < rows; ++row) {
                // A result of exactly one row returns that row whether it is marked or not.
                if (rows != 1 && !model().marked(row)) continue;
                // SEL is field 0, so ResultField counts after it without the -1. ResultField 2
                // reads field 2.
                const Variant value = valueAt(row, p.ResultField);
                list->append(value.isNull() ? QString() : value.toText());
            }
        } else {
            const Variant value = valueAt(currentRow(), p.ResultField - 1);
            list->append(value.isNull() ? QString() : value.toText());
        }
        // done(Accepted) keeps the parameters so the read above can use them; they are cleared
        // only here on OK.
        LimpaParametros();
    } catch (const std::exception&) {
        // The dialog's contract: no error leaves Open; what was built is returned.
        LimpaParametros();
    }
    return list;
}

// Column 10 is always hidden, and column 0 is hidden in single choice. More than 3 search entries
// size the columns to their contents; fewer stretch them over the grid's width.
void TF_PesquisaGlobal5Report::afterOpen() {
    // Refilling the grid resets its columns: their visibility and widths are set again.
    for (int c = 0; c < kGridColumns && c < model().columnCount(); ++c)
        cxGrid1->setColumnHidden(c, (c >= colunasVisiveis_ && c <= 9) || c == grdAtivo ||
                                        (c == grdColunSelecionado && !multipla_));
    QHeaderView* titles = cxGrid1->horizontalHeader();
    if (ajustaColunas_) {
        titles->setSectionResizeMode(QHeaderView::Interactive);
        cxGrid1->resizeColumnsToContents();
    } else {
        titles->setSectionResizeMode(QHeaderView::Stretch);
    }
    if (multipla_ && model().columnCount() > 0)
        titles->setSectionResizeMode(grdColunSelecionado, QHeaderView::ResizeToContents);
}

// The boxes are reset to Ativos only with their signals blocked, before the first search runs.
void TF_PesquisaGlobal5Report::FormShow() {
    WrappedSearchDialog::FormShow();
    {
        const QSignalBlocker a(chkAtivos);
        const QSignalBlocker i(chkInativos);
        chkInativos->setChecked(false);
        chkAtivos->setChecked(true);
    }
    // After the modal loop has started, so that a one-row result can close it.
    // An error of this search belongs to Open, which shows none: the dialog
    // closes and Open returns nothing (the silent abort stays silent too).
    QTimer::singleShot(0, this, [this] {
        // The dialog may already have closed before this queued call runs.
        if (!isVisible()) return;
        try {
            B_LocalizaClick();
        } catch (const EAbort&) {
        } catch (const std::exception&) { reject(); }
    });
}

// Accepting keeps the parameters, because Open reads ResultField after exec and clears them
// itself.
void TF_PesquisaGlobal5Report::done(int result) {
    if (result != QDialog::Accepted) LimpaParametros(); // FormCloseQuery
    WrappedSearchDialog::done(result);
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick() {
    // With multiple selection, a double-click marks the current row before OK, so that row is
    // among those returned.
    if (model().rowCount() > 0 && parametrosPesquisa.utilizaMultiplasSelecao) model().setMarked(currentRow(), true);
    B_OKClick();
}

// Does nothing when the grid is empty; otherwise it puts the remembered current row back after
// marking each row.
void TF_PesquisaGlobal5Report::marcaTodos(const std::function<bool(bool)>& mark) {
    if (model().rowCount() == 0) return;
    const int lembrada = currentRow();
    for (int row = 0; row < model().rowCount(); ++row) model().setMarked(row, mark(model().marked(row)));
    setCurrentRow(lembrada);
}

QColor TF_PesquisaGlobal5Report::corDaLinha(int row) const {
    // The flag field's text "1" keeps the default colour; any other text, such as "0" or empty,
    // paints the row red.
    if (pnlAtivo->isHidden() || campoAtivo_ < 0) return {};
    return model().text(row, campoAtivo_) == QLatin1String("1") ? QColor() : QColor(Qt::red);
}

} // namespace korva
