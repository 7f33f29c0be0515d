#include "support/SoundServer.h"
#include "support/WindowTest.h"

#include "EditorWindow.h"

#include "app/Globals.h"
#include "editor/create2.h"
#include "model/vdrQuiz.h"
#include "platform/SoundCues.h"
#include "platform/Speaker.h"

using namespace Globals;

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

protected:
    void setUpTest() override
    {
        Speaker::instance().setRecording(false);
        SoundCues::setRecording(false);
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
    QVERIFY2(m_sound.waitForSound(asked, 15000) >= 0, "nothing was read out");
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

VENDREL_WINDOW_TEST_MAIN(TestSpeakItemHeard)
#include "tst_speakItemHeard.moc"
