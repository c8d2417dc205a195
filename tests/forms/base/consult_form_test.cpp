// Localizar releases the focus before searching; a title click sorts the
// query behind a grid and keeps the search condition.
#include "forms/base/consult_table_model.h"
#include "forms/base/tf_consult_form5.h"

#include "host_database_fixture.h"
#include "platform/db/query.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace korva;

namespace {

// A consult form with one filter field in its client area; passos records, in order, when that
// field's exit ran and when the search ran, so a test can see which came first.
class JanelaConsulta : public TF_Consult_Form5 {
public:
    JanelaConsulta() {
        edtFiltro = new QLineEdit(areaCliente());
        (new QVBoxLayout(areaCliente()))->addWidget(edtFiltro);
        // editingFinished fires when the field loses the focus, so "saída" is appended at the
        // moment something takes the focus away from it.
        connect(edtFiltro, &QLineEdit::editingFinished, this, [this] { passos.append(QStringLiteral("saída")); });
    }
    // "busca" is appended only after the base search returns, so an exit handler triggered inside
    // the base call is recorded before it.
    void B_LocalizaClick() override {
        TF_Consult_Form5::B_LocalizaClick();
        passos.append(QStringLiteral("busca"));
    }
    QLineEdit* edtFiltro;
    QStringList passos;
};

// The display text of column c in every row, top to bottom, for comparing a column after a sort.
QStringList coluna(const ConsultTableModel& m, int c) {
    QStringList valores;
    for (int r = 0; r < m.rowCount(); ++r) valores.append(m.index(r, c).data().toString());
    return valores;
}

} // namespace

// Typing leaves the field focused with its edit unfinished, and only the click on B_Localiza can
// move the focus; "saída" before "busca" therefore shows the field's exit ran before the search
// ended.
TEST(ConsultForm, LocalizarRunsTheFocusedFieldsExitHandlerBeforeTheSearch) {
    JanelaConsulta janela;
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    janela.edtFiltro->setFocus();
    QTest::keyClicks(janela.edtFiltro, QStringLiteral("abc"));
    QTest::mouseClick(janela.B_Localiza, Qt::LeftButton);
    EXPECT_EQ(janela.passos, (QStringList{QStringLiteral("saída"), QStringLiteral("busca")}));
    EXPECT_FALSE(janela.b_grafico->isVisible());
    EXPECT_TRUE(janela.b_detalhe->isVisible());
}

TEST(ConsultForm, SortLinesFollowTheMarkerScheme) {
    const struct {
        const char* caso;
        QStringList antes;
        QString campo;
        QStringList depois;
    } casos[] = {
        {"no markers: both markers and the order line are appended",
         {"select * from t"},
         "NOME",
         {"select * from t", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}},
        {"markers present: only the order part is replaced",
         {"select * from t", "/* Clausula WHERE */", "where a = 1", "/* Clausula ORDER BY */", "ORDER BY \"NOME\""},
         "CODIGO",
         {"select * from t", "/* Clausula WHERE */", "where a = 1", "/* Clausula ORDER BY */", "ORDER BY \"CODIGO\""}},
        {"marker on the first line counts as none",
         {"/* Clausula ORDER BY */", "select * from t"},
         "X",
         {"/* Clausula ORDER BY */", "select * from t", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
          "ORDER BY \"X\""}},
        {"a double quote in the name is doubled",
         {"select 1 as \"a\"\"b\""},
         "a\"b",
         {"select 1 as \"a\"\"b\"", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"a\"\"b\""}},
    };
    for (const auto& c : casos) EXPECT_EQ(TF_Consult_Form5::linhasOrdenadas(c.antes, c.campo), c.depois) << c.caso;
}

TEST(ConsultForm, TitleClickSortsTheGridByThatColumnAndKeepsTheCondition) {
    test::ConnectedDatabase base;
    // Four companies; the condition below excludes code 9, so every sort must show only the other
    // three.
    base.exec(QStringLiteral("insert into korva_fis.empresa (codigo_empresa, razao_social) values "
                             "(3, 'Alfa'), (1, 'Gama'), (2, 'Beta'), (9, 'Zeta')"));
    db::Query q(QStringLiteral("Data_Base"));
    // The ORDER BY marker is the last line with nothing after it, so the first title click has to
    // append the order line, and the WHERE line must survive each click.
    q.setSql({QStringLiteral("select * from (select codigo_empresa, razao_social from korva_fis.empresa)"),
              QStringLiteral("/* Clausula WHERE */"), QStringLiteral("where codigo_empresa < 9"),
              QStringLiteral("/* Clausula ORDER BY */")});
    q.open();
    JanelaConsulta janela;
    ConsultTableModel ds(q);
    ds.refresh();
    auto* grade = new QTableView(janela.areaCliente());
    janela.areaCliente()->layout()->addWidget(grade);
    grade->setModel(&ds);
    // Each title click passes the model and the clicked column to CliqueTitulo, which the checks
    // below expect to rewrite q's order part and reorder ds.
    QObject::connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, &janela,
                     [&](int coluna) { janela.CliqueTitulo(ds, coluna); });
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));

    QHeaderView* titulos = grade->horizontalHeader();
    // Clicks 5 pixels inside the left edge of section c, at half the header's height, so the click
    // lands on that title.
    auto clica = [&](int c) {
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                          QPoint(titulos->sectionViewportPosition(c) + 5, titulos->height() / 2));
    };
    // Column 1 is razao_social: Alfa, Beta, Gama by name, with Zeta kept out by the condition.
    clica(1);
    EXPECT_EQ(coluna(ds, 1), (QStringList{"Alfa", "Beta", "Gama"}));
    clica(0);
    EXPECT_EQ(coluna(ds, 0), (QStringList{"1", "2", "3"}));
    // After two clicks there is still one order line, naming only the last column clicked, and the
    // condition line is unchanged.
    EXPECT_EQ(q.sql(), (QStringList{"select * from (select codigo_empresa, razao_social from korva_fis.empresa)",
                                    "/* Clausula WHERE */", "where codigo_empresa < 9", "/* Clausula ORDER BY */",
                                    "ORDER BY \"codigo_empresa\""}));
}
