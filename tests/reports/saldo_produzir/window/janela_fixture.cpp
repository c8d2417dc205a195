/*
 * Builds the demo database once per suite in a temporary folder. Each test then opens it, sets the
 * session company to 1, installs the recording message box, print dialog and clock doubles, and
 * shows and activates the report window. TearDown undoes these in reverse order, so the window is
 * destroyed before the doubles and the connection. The helpers drive the window by keyboard and
 * mouse, list the texts of the boxes shown, and read a PDF's text. QuandoModal polls the top-level
 * windows to act inside a modal loop.
 */
#include "janela_fixture.h"

#include "platform/db/query.h"
#include "platform/exception.h"
#include "schema/demo/demo_database.h"
#include "schema/host_profile.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>

namespace korva::test {

namespace {

// Holds the suite's database folder. demoDir dereferences it, so it is usable only between
// SetUpTestSuite and TearDownTestSuite.
std::unique_ptr<QTemporaryDir> gDemo;

} // namespace

void JanelaSaldoProduzir::SetUpTestSuite() {
    schema::useHostProfiles();
    gDemo = std::make_unique<QTemporaryDir>();
    schema::DemoOptions options;
    options.boxes = 3000;
    options.user = QStringLiteral("tester");
    schema::createDemoDatabase(gDemo->path() + QStringLiteral("/db"), options);
}

void JanelaSaldoProduzir::TearDownTestSuite() { gDemo.reset(); }

QString JanelaSaldoProduzir::demoDir() { return gDemo->path() + QStringLiteral("/db"); }

void JanelaSaldoProduzir::SetUp() {
    database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    database->setDriverName(QStringLiteral("SQLITE"));
    database->setParams(StringList({QStringLiteral("PATH=") + demoDir(), QStringLiteral("USER NAME=tester")}));
    database->open();
    db::Query empresa;
    // The session company is set before the window is built, so the window starts on company 1.
    empresa.setText(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"));
    empresa.paramByName(QStringLiteral("empresa")).setAsFloat(1);
    empresa.execSQL();

    // The scoped doubles go in before the window is constructed, so anything it shows or prints
    // from then on reaches the recorders.
    usaCaixas = std::make_unique<ScopedMessageBoxService>(caixas);
    usaImpressoras = std::make_unique<ScopedPrintDialogService>(impressoras);
    usaRelogio = std::make_unique<ScopedClock>(relogio);
    janela = std::make_unique<TF_RRelatorioSaldoProduzir>(nullptr, &idiomas);
    janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
    QApplication::setActiveWindow(janela.get());
}

void JanelaSaldoProduzir::TearDown() {
    janela.reset();
    usaRelogio.reset();
    usaImpressoras.reset();
    usaCaixas.reset();
    database.reset();
}

QStringList JanelaSaldoProduzir::mensagens() const {
    QStringList textos;
    // Texts are kept in the order shown; tests call caixas.clear() to start a fresh list.
    for (const MessageBoxRequest& m : caixas.shown()) textos << m.text;
    return textos;
}

void JanelaSaldoProduzir::digita(QWidget* edit, const QString& text) {
    auto* line = qobject_cast<QLineEdit*>(edit);
    line->setFocus(Qt::TabFocusReason);
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    QTest::keyClicks(line, text);
    // Leaving with Tab is what lets the field's exit check run.
    QTest::keyClick(line, Qt::Key_Tab);
}

void JanelaSaldoProduzir::clica(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

QString JanelaSaldoProduzir::textoPdf(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // A timeout or a failing exit yields a marker text, so substring assertions fail rather than
    // the test aborting.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString JanelaSaldoProduzir::salvaTela(QWidget* window, const QString& name) {
    const QString dir = QStringLiteral(KORVA_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    window->grab().save(path);
    return path;
}

QuandoModal::QuandoModal(std::function<bool(QWidget*)> isTarget, std::function<void(QWidget*)> step)
    : isTarget_(std::move(isTarget)), step_(std::move(step)), poll_(new QTimer), guard_(new QTimer) {
    poll_->setInterval(10);
    QObject::connect(poll_, &QTimer::timeout, [this] {
        QWidget* modal = visibleTarget();
        if (ran_ || !modal) return;
        // ran_ is set and polling stops before step runs, so a step that spins its own event loop
        // cannot be entered twice.
        ran_ = true;
        poll_->stop();
        step_(modal);
    });
    poll_->start();
    guard_->setSingleShot(true);
    QObject::connect(guard_, &QTimer::timeout, [this] {
        if (QWidget* modal = visibleTarget()) {
            ADD_FAILURE() << "a modal window was still open after 30 s; closed by the test";
            modal->close();
        }
    });
    // Fires once, after 30 s, closing a target still visible and recording a failure.
    guard_->start(30000);
}

// The offscreen platform activates no window, so the modal window is found
// among the visible top-level windows rather than as the active modal one.
QWidget* QuandoModal::visibleTarget() const {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && isTarget_(w)) return w;
    return nullptr;
}

QuandoModal::~QuandoModal() {
    // Deleting the timers stops them, so no callback runs with a dangling this.
    delete poll_;
    delete guard_;
}

} // namespace korva::test
