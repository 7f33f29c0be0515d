// ctest: waits cost 78 full-stacks
#include "support/SoundServer.h"
#include "support/WindowTest.h"

#include "EditorWindow.h"

#include "app/Globals.h"
#include "editor/create2.h"
#include "model/vdrQuiz.h"
#include "platform/Prompter.h"
#include "platform/SoundCues.h"
#include "platform/Speaker.h"
#include "platform/widgets/Canvas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <functional>

using namespace Globals;

namespace {
// Calls stamp at the first event of the given type anywhere in the program, until stopped.
class EventStamp : public QObject
{
public:
    EventStamp(QEvent::Type type, std::function<void()> stamp) : m_type(type), m_stamp(std::move(stamp))
    {
        qApp->installEventFilter(this);
    }
    void stop() { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type && m_stamp) {
            m_stamp();
            m_stamp = nullptr;
        }
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_stamp;
};
} // namespace

// Speak Item in the editor through a real speech engine (speech-dispatcher with
// espeak-ng) on a sound server of this test's own: the pause after each answer's
// letter and each rubric point's number is heard.
class TestSpeakItemHeard : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_sound.start(true), qPrintable(m_sound.error())); }
    void pauseAfterEachLabel_data();
    void pauseAfterEachLabel();
    void speechStopsWhenTheQuestionIsLeft_data();
    void speechStopsWhenTheQuestionIsLeft();

protected:
    void setUpTest() override
    {
        Speaker::instance().setRecording(false);
        SoundCues::setRecording(false);
    }
    // What a test leaves changed is not asked about when the harness closes the windows.
    void tearDownTest() override
    {
        if (create2 *e = create2::openEditor())
            e->quizDirty = false;
    }

private:
    SoundServer m_sound;
};

void TestSpeakItemHeard::pauseAfterEachLabel_data()
{
    QTest::addColumn<quint8>("kind");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("every letter, A to G")
        << quint8(0) << QStringList{"Which one is a planet?", "Mars", "Moon", "Sun", "Comet", "Star", "Cloud", "Rain"};
    QTest::newRow("rubric points") << quint8(6) << QStringList{"Write about the sea.", "Tides", "Waves", "Salt"};
}

void TestSpeakItemHeard::pauseAfterEachLabel()
{
    QFETCH(quint8, kind);
    QFETCH(QStringList, texts);
    create2 *e = openEditorFromTheStartWindow(*this);
    QVERIFY(e);
    auto quiz = std::make_shared<vdrQuiz>(QStringLiteral("Heard.vdr2"));
    quiz->setParamsDefault();
    quiz->newQues();
    quiz->setQuesType(kind);
    for (int f = 0; f < texts.size(); ++f)
        quiz->setQuizFlds(quint8(f), texts[f]);
    if (kind == 0)
        quiz->setCorAns(QStringLiteral("1,0,0,0,0,0,0"));
    showInEditor(e, quiz, 0);
    // The button sound of the editor's opening has played out.
    m_sound.waitForSilence(300, 3000);

    const qint64 asked = m_sound.now();
    chooseMenu(e, QStringLiteral("ControlSpeakItem"));
    QVERIFY2(m_sound.waitForSound(asked) >= 0, "nothing was read out");
    m_sound.waitForSilence(800, 30000);
    e->quizDirty = false;

    // "Question number 1", the question, then each label and its text: every one a run of
    // its own, at least 250 ms of silence before the next. A label run into its text is one run.
    const QList<SoundServer::Run> runs = m_sound.runs(asked, 250);
    QStringList heard;
    for (const SoundServer::Run &r : runs)
        heard << QStringLiteral("%1 ms, then %2 ms").arg(r.silenceBeforeMs).arg(r.length());
    qInfo("%s", qPrintable(heard.join(QStringLiteral("; "))));
    const qsizetype answers = texts.size() - 1;
    QVERIFY2(runs.size() == 2 + 2 * answers, qPrintable(QStringLiteral("%1 parts heard of %2: %3")
                                                            .arg(runs.size())
                                                            .arg(2 + 2 * answers)
                                                            .arg(heard.join(QStringLiteral("; ")))));
}

void TestSpeakItemHeard::speechStopsWhenTheQuestionIsLeft_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<quint8>("kind"); // of the question read out, the second of three
    for (const char *route :
         {"next arrow", "previous arrow", "Next", "Previous", "New Question", "Insert", "Duplicate", "Delete", "Close"})
        QTest::newRow(route) << QString::fromLatin1(route) << quint8(3);
    // A match group is read out row by row, each row a phrase queued after the last.
    QTest::newRow("match group, next arrow") << QStringLiteral("next arrow") << quint8(2);
    QTest::newRow("match group, New Question") << QStringLiteral("New Question") << quint8(2);
}

// Speak Item reads the question on screen; once the teacher moves off it by any way, what
// is heard of it ends within 0.2 s, no later than the engine's own stop allows.
void TestSpeakItemHeard::speechStopsWhenTheQuestionIsLeft()
{
    QFETCH(QString, route);
    QFETCH(quint8, kind);
    create2 *e = openEditorFromTheStartWindow(*this);
    QVERIFY(e);
    QString longText;
    for (int i = 0; i < 8; ++i)
        longText += QStringLiteral("This question goes on about the rivers and the mountains of the world. ");
    auto quiz = quizOf(kind == 2 ? QList<quint8>{3, 2, 2, 3} : QList<quint8>{3, 3, 3});
    quiz->paramsSet = true;
    quiz->curQNum = 1;
    if (kind == 2) {
        quiz->setQuizFlds(0, longText + QStringLiteral("Which river?"));
        quiz->curQNum = 2;
        quiz->setQuizFlds(0, longText + QStringLiteral("Which mountain?"));
    } else {
        quiz->setQuizFlds(0, longText + QStringLiteral("Which is longest?"));
    }
    showInEditor(e, quiz, 1);
    m_sound.waitForSilence(300, 3000);

    qint64 asked = m_sound.now();
    chooseMenu(e, QStringLiteral("ControlSpeakItem"));
    QVERIFY2(m_sound.waitForSound(asked) >= 0, "nothing was read out");
    // Well into the question.
    QTest::qWait(1000);

    QPointer<create2> editor = e;
    // The question is left when the click lands (the harness first makes sure the control is
    // there to be clicked), or when the menu item is chosen.
    qint64 left = m_sound.now();
    EventStamp released(QEvent::MouseButtonRelease, [&] { left = m_sound.now(); });
    if (route == u"next arrow" || route == u"previous arrow") {
        click(route == u"next arrow" ? e->nextBtn() : e->prevBtn());
    } else if (route == u"Next" || route == u"Previous") {
        chooseMenu(e, QStringLiteral("Control") + route);
    } else if (route == u"New Question") {
        click(e->NewBtn());
    } else if (route == u"Insert" || route == u"Duplicate") {
        chooseMenu(e, QStringLiteral("Edit") + route);
    } else if (route == u"Delete") {
        env->prompter.queueAnswer(Prompter::Action,
                                  QStringLiteral("Are you sure you wish to delete the entire question #2"));
        chooseMenu(e, QStringLiteral("EditDelete"));
    } else {
        click(e->closeBtn());
        VTRY_VERIFY(!editor || editor->isClosing());
    }
    QVERIFY2(env->prompter.shown().size() == (route == u"Delete" ? 1 : 0),
             qPrintable(env->prompter.messages().join(u'\n')));
    if (editor && route != u"Close")
        QVERIFY(gCurQuiz->curQNum != 1 || route == u"Delete");
    released.stop();
    const qint64 done = m_sound.now();
    const qint64 silent = m_sound.waitForSilence(700, 60000);
    const qint64 heard = qMax<qint64>(silent - left, 0);
    const qint64 wayOut = done - left;

    // How long the speech engine itself takes to fall silent when told to stop, on this machine
    // at this moment, with the program at work for as long as the way out kept it: the synthesiser
    // and the sound server share the cores with that work, as they did just now, and take longer
    // to fall silent beside it than beside a program that waits.
    asked = m_sound.now();
    Speaker::instance().say(longText);
    QVERIFY2(m_sound.waitForSound(asked) >= 0, "nothing was read out");
    QTest::qWait(1000);
    const qint64 stopped = m_sound.now();
    Speaker::instance().stop();
    QElapsedTimer working;
    working.start();
    while (working.elapsed() < wayOut) {
    }
    const qint64 engineMs = qMax<qint64>(m_sound.waitForSilence(700, 60000) - stopped, 0);
    qInfo("heard %lld ms after the question was left (the way out took %lld ms; a plain stop, as long at work, "
          "%lld ms)",
          heard, wayOut, engineMs);
    // The way out adds at most 0.2 s to what the engine itself takes to fall silent: the sound
    // server's own tail, and a sanitizer build's slower way through the editor on a busy two-core
    // machine, are not the teacher's wait for the program (left unstopped, it went on 16-38 s).
    QVERIFY2(heard < engineMs + 200,
             qPrintable(QStringLiteral("the question was still heard %1 ms after it was left (a plain stop: %2 ms)")
                            .arg(heard)
                            .arg(engineMs)));
}

VENDREL_WINDOW_TEST_MAIN(TestSpeakItemHeard)
#include "tst_speakItemHeard.moc"
