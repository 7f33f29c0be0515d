#include "app/App.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "app/widgets/Application.h"
#include "platform/Errors.h"
#include "support/TestBase.h"

#include <QTimer>

using namespace Globals;

// An object whose event handler fails the way a bug in a window would.
class Faulty : public QObject
{
public:
    int handled = 0;
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            failDeepInside();
        if (e->type() == QEvent::User + 1) {
            ++handled;
            return true;
        }
        if (e->type() == QEvent::User + 2)
            throw std::runtime_error("plain");
        return QObject::event(e);
    }
    [[gnu::noinline]] static void failDeepInside() { throw NilObjectException(QStringLiteral("nothing there")); }
};

class TestApplication : public VendrelTest
{
    Q_OBJECT
private Q_SLOTS:
    void startUpSequence();
    void unhandledExceptionIsReportedAndTheProgramGoesOn();
    void exceptionOfAnUnnamedKind();
};

void TestApplication::startUpSequence()
{
    App &app = App::instance();
    gPrefs.reset();
    r.reset();
    gActionBtn = QImage();
    app.Event_Open();
    QVERIFY(app.isNewLaunch);
    QVERIFY(qApp->quitOnLastWindowClosed());
    QVERIFY(r);
    QVERIFY(gToday().isValid());
    QVERIFY(!gActionBtn.isNull());
    QVERIFY(!gCancelBtn.isNull());
    QVERIFY(gPrefs);
    QVERIFY(gStrdScrnWdt > 0 && gStrdScrnHgt > 0);
    env->prompter.clear(); // the offscreen screen may be small enough for the caution
}

void TestApplication::unhandledExceptionIsReportedAndTheProgramGoesOn()
{
    Faulty target;
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&target, new QEvent(QEvent::Type(QEvent::User + 1)));
    QCoreApplication::processEvents();
    QCOMPARE(target.handled, 1); // the event after the failure was still delivered
    const QStringList shown = env->prompter.messages();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith(QLatin1String("Error: NilObjectException\n")), qPrintable(shown.first()));
    QVERIFY2(shown.first().contains(QLatin1String("failDeepInside")), qPrintable(shown.first()));
    QVERIFY(!shown.first().endsWith(u'\n'));
}

void TestApplication::exceptionOfAnUnnamedKind()
{
    Faulty target;
    QCoreApplication::postEvent(&target, new QEvent(QEvent::Type(QEvent::User + 2)));
    QCoreApplication::processEvents();
    QCOMPARE(env->prompter.messages(), QStringList{QStringLiteral("Error: \n")});
}

VENDREL_TEST_MAIN(TestApplication, Application)
#include "tst_application.moc"
