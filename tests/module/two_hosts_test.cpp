// Two hosts started at the same moment on one database, each with its own
// user, language and company: each module comes up with what its own host
// wrote, never with the other's, because a host's session rows belong to its
// database session. On both engines.
#include "host_database_fixture.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace korva::test {
namespace {

struct Host {
    QString user;
    int language;
    int company;
    QString visualiza; // the preview button's caption in that language
    QString empresa;   // the company's name, as the window's company selector shows it
};

// Starts korva-host with R201 opened modeless, pictured and described.
std::unique_ptr<QProcess> startHost(const QString& db, const Host& host, const QString& picture) {
    auto process = std::make_unique<QProcess>();
    process->setProgram(QStringLiteral(KORVA_HOST_PROGRAM));
    QStringList args{QStringLiteral("--db"),         db,
                     QStringLiteral("--language"),   QString::number(host.language),
                     QStringLiteral("--company"),    QString::number(host.company),
                     QStringLiteral("--screenshot"), picture,
                     QStringLiteral("--describe")};
    if (!db.contains(u'=')) args << QStringLiteral("--user") << host.user;
    process->setArguments(args);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process->setProcessEnvironment(env);
    process->start();
    return process;
}

// The "name<TAB>text" lines of --describe, by name.
std::map<QString, QString> described(const QString& out) {
    std::map<QString, QString> controls;
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(u'\t');
        if (tab > 0) controls[line.left(tab)] = line.mid(tab + 1);
    }
    return controls;
}

using TwoHosts = BothEnginesTest;

TEST_P(TwoHosts, EachModuleComesUpInItsOwnHostsLanguageAndCompany) {
    const Host hosts[2] = {
        {QStringLiteral("ana"), 1, 1, QStringLiteral("&Visualiza"), QStringLiteral("( 01) Frigorifico Um")},
        {QStringLiteral("bia"), 3, 2, QStringLiteral("&View"), QStringLiteral("( 02) Frigorifico Dois")}};
    const QString setup = QStringLiteral("INSERT INTO korva_fis.empresa (codigo_empresa, razao_social) VALUES (1, "
                                         "'Frigorifico Um'), (2, 'Frigorifico Dois');"
                                         "INSERT INTO korva.usuario_empresa (usuario, codigo_empresa) VALUES ('ana', "
                                         "1), ('ana', 2), ('bia', 1), ('bia', 2)");
    QString dbOf[2];
    if (onServer()) {
        db.server().exec(setup);
        for (int h = 0; h < 2; ++h) dbOf[h] = db.server().connectionString(hosts[h].user);
    } else {
        for (const QString& statement : setup.split(u';')) db.exec(statement);
        dbOf[0] = dbOf[1] = db.dir().path();
    }
    const QTemporaryDir pictures;
    for (int pair = 0; pair < 10; ++pair) {
        SCOPED_TRACE(pair);
        std::unique_ptr<QProcess> running[2];
        for (int h = 0; h < 2; ++h)
            running[h] = startHost(dbOf[h], hosts[h], pictures.filePath(QStringLiteral("host%1.png").arg(h)));
        for (int h = 0; h < 2; ++h) {
            QProcess& p = *running[h];
            ASSERT_TRUE(p.waitForFinished(60000));
            const QString err = QString::fromUtf8(p.readAllStandardError());
            ASSERT_EQ(p.exitCode(), 0) << err.toStdString();
            const std::map<QString, QString> window = described(QString::fromUtf8(p.readAllStandardOutput()));
            EXPECT_EQ(window.at(QStringLiteral("window")), QStringLiteral("R201 - Relatório de Saldo a Produzir"));
            EXPECT_EQ(window.at(QStringLiteral("B_Visualiza")), hosts[h].visualiza) << "host " << h;
            EXPECT_EQ(window.at(QStringLiteral("DBLookupComboBox1")), hosts[h].empresa) << "host " << h;
        }
    }
}

KORVA_ON_BOTH_ENGINES(TwoHosts);

} // namespace
} // namespace korva::test
