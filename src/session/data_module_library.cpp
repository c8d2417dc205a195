#include "data_module_library.h"

#include "connection_settings.h"
#include "platform/db/database_error.h"
#include "platform/db/query.h"
#include "platform/format_settings.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace korva {

namespace {

const QString kPrefix = QStringLiteral("*BDE*");

} // namespace

StringList TDataModule_Library::storedParams() {
    const ConnectionSettings settings = ConnectionSettings::load();
    StringList p;
    p.append(QStringLiteral("SERVER NAME=") + settings.serverName);
    p.append(QStringLiteral("NET PROTOCOL=TNS"));
    p.append(QStringLiteral("OPEN MODE=READ/WRITE"));
    p.append(QStringLiteral("SCHEMA CACHE SIZE=8"));
    p.append(QStringLiteral("LANGDRIVER=BLLT1PT0"));
    p.append(QStringLiteral("SQLQRYMODE=SERVER"));
    p.append(QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"));
    p.append(QStringLiteral("SCHEMA CACHE TIME=-1"));
    p.append(QStringLiteral("MAX ROWS=-1"));
    p.append(QStringLiteral("BATCH COUNT=200"));
    p.append(QStringLiteral("ENABLE SCHEMA CACHE=FALSE"));
    p.append(QStringLiteral("SCHEMA CACHE DIR="));
    p.append(QStringLiteral("ENABLE BCD=FALSE"));
    p.append(QStringLiteral("ENABLE INTEGERS=FALSE"));
    p.append(QStringLiteral("LIST SYNONYMS=NONE"));
    p.append(QStringLiteral("ROWSET SIZE=20"));
    p.append(QStringLiteral("BLOBS TO CACHE=6144"));
    p.append(QStringLiteral("BLOB SIZE=8192"));
    p.append(QStringLiteral("USER NAME=") + settings.userName);
    p.append(QStringLiteral("PASSWORD=") + settings.password);
    p.append(QStringLiteral("DEFAULT COMPANY=1"));
    return p;
}

TDataModule_Library::TDataModule_Library(QObject* owner, QString executableDir)
    : QObject(owner), Database1(QStringLiteral("Data_Base")),
      siLangDispatcher_Main({QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}),
      executableDir_(std::move(executableDir)), rolePassword_(ConnectionSettings::load().rolePassword) {
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1.setDriverName(QStringLiteral("ORACLE"));
    Database1.setParams(storedParams());
    Database1.onAfterConnect = [this](db::Database& sender) { Database1AfterConnect(sender); };
    LanguageDispatcher::setMain(&siLangDispatcher_Main); // the module's windows follow this one
    qtTexts_.setLanguage(siLangDispatcher_Main.activeLanguage());
    connect(&siLangDispatcher_Main, &LanguageDispatcher::activeLanguageChanged, this,
            [this](int language) { qtTexts_.setLanguage(language); });
    DataModuleCreate();
}

// Database1 releases an adopted handle, closes an own one.
TDataModule_Library::~TDataModule_Library() {
    if (LanguageDispatcher::main() == &siLangDispatcher_Main) LanguageDispatcher::setMain(nullptr);
}

void TDataModule_Library::DataModuleCreate() {
    QString dir = executableDir_;
    if (dir.isEmpty()) dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    const QString path = dir + QStringLiteral("/traducaodevexpress.ini");
    if (!QFileInfo::exists(path)) return;
    cxLocalizer.load(path, 1); // an unreadable file is ignored like an absent one
}

QString TDataModule_Library::ParametrosSessaoBDE() {
    db::Query q(QStringLiteral("data_base"));
    q.setText(QStringLiteral("select * from korva.korva_session where name like '*BDE*%' order by n_value"));
    q.open();
    StringList lines;
    for (; !q.eof(); q.next()) {
        QString name = q.fieldByName(QStringLiteral("name")).asString();
        name.remove(kPrefix, Qt::CaseSensitive);
        lines.append(name + u'=' + q.fieldByName(QStringLiteral("c_value")).asString());
    }
    q.setText(QStringLiteral("delete korva.korva_session where name like '*BDE*%'"));
    q.execSQL();
    return lines.text();
}

void TDataModule_Library::adoptHostSession(db::HandleId handle) {
    // 0 names no connection. Going on would make the next query connect by
    // itself and read (and delete) the host's rows on a connection of its own.
    if (handle == 0) throw db::DatabaseError(QStringLiteral("Invalid database handle 0: no connection was passed"));
    Database1.closeDataSets();
    Database1.close();
    Database1.setHandle(handle);
    const QString text = ParametrosSessaoBDE();
    Database1.setHandle(0);
    Database1.setParams(StringList::fromText(text));
    Database1.setHandle(handle);
    bool ok = false;
    const int language = Database1.params().value(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    siLangDispatcher_Main.setActiveLanguage(ok ? language : 1);
}

void TDataModule_Library::Database1AfterConnect(db::Database& Sender) {
    db::Query q(QStringLiteral("Data_Base"));
    // The password goes as a bound value: never part of a statement text,
    // so it can reach no cache, log or error message.
    q.setText(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY :senha"));
    q.paramByName(QStringLiteral("senha")).setAsString(rolePassword_);
    q.execSQL();
    q.setText(QStringLiteral("BEGIN KORVA.SET_NLS_PARAMETERS; END;"));
    q.execSQL();
    q.setText(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"));
    double empresa = 1;
    try {
        empresa = strToFloat(Sender.params().value(QStringLiteral("DEFAULT COMPANY")), moduleFormatSettings());
    } catch (const std::exception&) {
        empresa = 1; // absent or not a number
    }
    q.paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
    q.execSQL();
}

void TDataModule_Library::SetEmpresa(double codigo_empresa) {
    db::Query q(QStringLiteral("Data_Base"));
    q.setText(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"));
    q.paramByName(QStringLiteral("empresa")).setAsFloat(codigo_empresa);
    q.execSQL();
}

} // namespace korva
