// A query row turned into a JSON object by a field map, read back by
// Python's json module.
#include "host_database_fixture.h"

#include "jsonmaps/linha_para_json.h"
#include "jsonmaps/udedados_para_json.h"
#include "platform/exception.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korva::jsonmaps {
namespace {

class RowToJson : public ::testing::Test {
protected:
    void SetUp() override { InicializaUDeDadosParaJSON(); }
    void TearDown() override { FinalizaUDeDadosParaJSON(); }

    // "name<TAB>python type<TAB>json text" per member, sorted, as Python reads the document.
    QStringList readByPython(const QJsonObject& object) {
        const QString path = dir.filePath(QStringLiteral("row.json"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(object).toJson());
        file.close();
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, json\n"
                                     "d = json.load(open(sys.argv[1], encoding='utf-8'))\n"
                                     "for k in sorted(d):\n"
                                     "    sys.stdout.buffer.write(('%s\\t%s\\t%s\\n' % (k, type(d[k]).__name__, "
                                     "json.dumps(d[k], ensure_ascii=False))).encode('utf-8'))\n"),
                      path});
        EXPECT_TRUE(python.waitForFinished(30000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    test::ConnectedDatabase db;
    QTemporaryDir dir;
};

TEST_F(RowToJson, TitleRowBecomesTypedFieldsOfTheInterface) {
    db::Query q(QStringLiteral("Data_Base"));
    q.setText(QStringLiteral("select 'Pagável em qualquer banco' as LOCAL_PAGAMENTO, '01310-100' as CEP, "
                             "1234.567 as VALOR, '2026-12-31 00:00:00' as DATA_VENCIMENTO, 5 as DIAS_PROTESTO, "
                             "null as NOME_CLIENTE, 'Rua \"A\" \\ 1' as ENDERECO from dual"));
    q.defineField(QStringLiteral("DATA_VENCIMENTO"), db::FieldKind::DateTime); // a date, as its table column is
    q.open();
    const QStringList members = readByPython(linhaParaJSON(*ListaCamposTitulo, leitorDaQuery(q)));
    EXPECT_EQ(members, (QStringList{
                           "SacadoEnderecoCep\tstr\t\"01310-100\"",
                           "SacadoEnderecoLogradouro\tstr\t\"Rua \\\"A\\\" \\\\ 1\"",
                           "SacadoNome\tNoneType\tnull",
                           "TituloDataVencimento\tstr\t\"31/12/2026\"",
                           "TituloLocalPagamento\tstr\t\"Pagável em qualquer banco\"",
                           "TituloPrazoProtesto\tstr\t\"5\"",
                           "TituloValor\tfloat\t1234.57",
                       }))
        << "columns the row lacks and entries without a column are left out";
}

TEST_F(RowToJson, MapsKeyedByFieldReadTheColumnOfThatNameAndTypeItsValue) {
    db::Query q(QStringLiteral("Data_Base"));
    q.setText(QStringLiteral(
        "select 'S' as ContaValidacaoAtiva, 0 as ContaImpressaoAtualizada, '341' as ContaCodigoBanco from dual"));
    q.open();
    EXPECT_EQ(readByPython(linhaParaJSON(*ListaCamposConta, leitorDaQuery(q))),
              (QStringList{"ContaCodigoBanco\tstr\t\"341\"", "ContaImpressaoAtualizada\tbool\tfalse",
                           "ContaValidacaoAtiva\tbool\ttrue"}));
}

// A row that has every column a map names, each with a value of its own:
// every JSON field the map declares is there, with the value of its own
// column, and nothing else is.
TEST_F(RowToJson, EveryMappedFieldCarriesTheValueOfItsOwnColumn) {
    const std::pair<const char*, const ListaCampos*> listas[] = {
        {"titulo", ListaCamposTitulo}, {"impressao", ListaCamposImpressao}, {"cedente", ListaCamposCedente},
        {"conta", ListaCamposConta},   {"convenio", ListaCamposConvenio},
    };
    for (const auto& [nome, lista] : listas) {
        SCOPED_TRACE(nome);
        QStringList columns;
        QStringList expected;
        for (int i = 0; i < lista->Count(); ++i) {
            const TDeDadosParaJSON* e = lista->Objects(i);
            const bool keyedByField = e->NomeColunaAPI().isEmpty();
            const QString column = keyedByField ? lista->Strings(i) : e->NomeColunaDataSet();
            const QString field = keyedByField ? lista->Strings(i) : e->NomeColunaAPI();
            if (column.isEmpty()) continue; // no column: left out of the object
            const QString n = QString::number(i);
            QString value;
            QString member;
            switch (e->TipoDoCampoJSON()) {
            case TJSONTipoCampo::tpString:
                value = QStringLiteral("'v%1'").arg(n);
                member = QStringLiteral("str\t\"v%1\"").arg(n);
                break;
            case TJSONTipoCampo::tpInteger:
                value = n;
                member = QStringLiteral("int\t%1").arg(n);
                break;
            case TJSONTipoCampo::tpNumeric:
            case TJSONTipoCampo::tpMoney:
                value = QStringLiteral("%1.5").arg(n);
                member = QStringLiteral("float\t%1.5").arg(n);
                break;
            case TJSONTipoCampo::tpBoolean:
                value = i % 2 ? QStringLiteral("'S'") : QStringLiteral("'N'");
                member = i % 2 ? QStringLiteral("bool\ttrue") : QStringLiteral("bool\tfalse");
                break;
            default:
                ADD_FAILURE() << "a type this test gives no value: " << nomeDoTipo(e->TipoDoCampoJSON()).toStdString();
            }
            columns.append(QStringLiteral("%1 as %2").arg(value, column));
            expected.append(field + u'\t' + member);
        }
        expected.sort();
        db::Query q(QStringLiteral("Data_Base"));
        q.setText(QStringLiteral("select %1 from dual").arg(columns.join(QStringLiteral(", "))));
        q.open();
        EXPECT_EQ(readByPython(linhaParaJSON(*lista, leitorDaQuery(q))), expected);
    }
}

TEST_F(RowToJson, EachTypeFormatsItsValueOrNamesTheFieldThatDoesNotFit) {
    struct Case {
        Variant value;
        TJSONTipoCampo tipo;
        QJsonValue expected;
    };
    const Case cases[] = {
        {Variant::fromInteger(2), TJSONTipoCampo::tpInteger, QJsonValue(2)},
        {Variant::fromDouble(2.0), TJSONTipoCampo::tpInteger, QJsonValue(2)},
        {Variant::fromDouble(0.125), TJSONTipoCampo::tpNumeric, QJsonValue(0.125)},
        {Variant::fromCurrency(10.005), TJSONTipoCampo::tpMoney, QJsonValue(10.01)},
        {Variant::fromUString(QStringLiteral("12.5")), TJSONTipoCampo::tpMoney, QJsonValue(12.5)},
        {Variant::fromDouble(1.005), TJSONTipoCampo::tpMoney, QJsonValue(1.01)},
        {Variant::fromDouble(2.675), TJSONTipoCampo::tpMoney, QJsonValue(2.68)},
        {Variant::fromDouble(-2.675), TJSONTipoCampo::tpMoney, QJsonValue(-2.68)},
        {Variant::fromDateTime(DateTime::fromParts(2026, 2, 3, 4, 5, 6)), TJSONTipoCampo::tpDate,
         QJsonValue(QStringLiteral("2026-02-03"))},
        {Variant::fromDateTime(DateTime::fromParts(2026, 2, 3, 4, 5, 6)), TJSONTipoCampo::tpDateTime,
         QJsonValue(QStringLiteral("2026-02-03T04:05:06"))},
        {Variant::fromDateTime(DateTime::fromParts(2026, 2, 3, 4, 5, 6)), TJSONTipoCampo::tpString,
         QJsonValue(QStringLiteral("03/02/2026 04:05:06"))},
        {Variant::fromUString(QStringLiteral("Não")), TJSONTipoCampo::tpBoolean, QJsonValue(false)},
        {Variant::fromBool(true), TJSONTipoCampo::tpBoolean, QJsonValue(true)},
        {Variant::null(), TJSONTipoCampo::tpMoney, QJsonValue(QJsonValue::Null)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valorJSON(c.value, c.tipo, QStringLiteral("Campo")), c.expected) << nomeDoTipo(c.tipo).toStdString();
    try {
        valorJSON(Variant::fromUString(QStringLiteral("abc")), TJSONTipoCampo::tpInteger,
                  QStringLiteral("TipoImpressao"));
        ADD_FAILURE() << "a text that is no integer was accepted";
    } catch (const EConvertError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("TipoImpressao"))) << e.message().toStdString();
    }
    EXPECT_THROW(
        valorJSON(Variant::fromUString(QStringLiteral("talvez")), TJSONTipoCampo::tpBoolean, QStringLiteral("X")),
        EConvertError);
    EXPECT_THROW(valorJSON(Variant::fromDouble(2.5), TJSONTipoCampo::tpInteger, QStringLiteral("X")), EConvertError);
}

} // namespace
} // namespace korva::jsonmaps
