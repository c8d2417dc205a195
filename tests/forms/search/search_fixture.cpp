#include "search_fixture.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace korva::test {

std::unique_ptr<ConnectedDatabase> SearchDatabase::db_;

const QList<QPair<int, QString>>& SearchDatabase::produtos() {
    static const QList<QPair<int, QString>> rows = {
        {1, QStringLiteral("LINGUIÇA TOSCANA")},
        {2, QStringLiteral("Costela bovina")},
        {3, QStringLiteral("PICANHA")},
        {4, QStringLiteral("Bife d'ancho")},
        {5, QStringLiteral("Fígado 10% gordura")},
        {6, QStringLiteral("Carne \"especial\" -- moída")},
        {7, QStringLiteral("Cupim c:\\corte; dianteiro")},
        {8, QStringLiteral("Maminha d’alcatra")},
        {9, QStringLiteral("costela suína")},
    };
    return rows;
}

void SearchDatabase::SetUpTestSuite() {
    db_ = std::make_unique<ConnectedDatabase>();
    for (const auto& [codigo, descricao] : produtos()) {
        db::Query q;
        q.setText(QStringLiteral("insert into korva_ven.produto (sequencial_produto, codigo_produto, descricao) "
                                 "values (:seq, :codigo, :descricao)"));
        q.paramByName(QStringLiteral("seq")).setAsInteger(codigo);
        q.paramByName(QStringLiteral("codigo")).setAsInteger(100 + codigo);
        q.paramByName(QStringLiteral("descricao")).setAsString(descricao);
        q.execSQL();
    }
}

void SearchDatabase::TearDownTestSuite() { db_.reset(); }

ConnectedDatabase& SearchDatabase::db() { return *db_; }

QString SearchDatabase::estadoDoBanco() {
    QString state;
    db::Query q;
    q.setText(QStringLiteral("select sequencial_produto, codigo_produto, descricao from korva_ven.produto "
                             "order by sequencial_produto"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        state += q.field(0).asString() + QLatin1Char('|') + q.field(1).asString() + QLatin1Char('|') +
                 q.field(2).asString() + QLatin1Char('\n');
    db::Query tables;
    tables.setText(QStringLiteral("select count(*) from korva_ven.sqlite_master"));
    tables.open();
    return state + tables.field(0).asString();
}

void quandoAberto(QDialog* dialog, const std::function<void()>& step) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QPointer<QDialog> target = dialog;
    QObject::connect(poll, &QTimer::timeout, [poll, target, step] {
        if (target && !target->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        // After what the dialog queued while it showed (a search on show, for one).
        if (target) QTimer::singleShot(0, target, step);
    });
    poll->start();
    QTimer::singleShot(20000, dialog, [target] {
        if (target && target->isVisible()) {
            ADD_FAILURE() << "the dialog was still open; closed by the test";
            target->reject();
        }
    });
}

void digitaEPressionaEnter(QWidget* edit, const QString& text) {
    auto* line = qobject_cast<QLineEdit*>(edit);
    line->setFocus();
    line->selectAll();
    line->del();
    line->insert(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

QString salvaTela(QWidget* window, const QString& name) {
    const QString dir = QStringLiteral(KORVA_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    window->grab().save(path);
    return path;
}

namespace {
bool likeAt(const QString& t, qsizetype i, const QString& p, qsizetype j) {
    while (j < p.size()) {
        if (p[j] == QLatin1Char('%')) {
            for (qsizetype k = i; k <= t.size(); ++k)
                if (likeAt(t, k, p, j + 1)) return true;
            return false;
        }
        if (i >= t.size()) return false;
        if (p[j] != QLatin1Char('_') && p[j] != t[i]) return false;
        ++i;
        ++j;
    }
    return i == t.size();
}
} // namespace

bool like(const QString& text, const QString& pattern) { return likeAt(text, 0, pattern, 0); }

} // namespace korva::test
