// libFuzzer target for the quiz file reader: reads the input as a whole quiz
// and as questions appended to an open quiz, then checks that what was read
// writes out as a file that reads back undamaged.
#include "model/vdrQuiz.h"
#include "platform/Prompter.h"

#include <cstddef>
#include <cstdint>

namespace {
// Messages go nowhere: a fuzzing run shows no dialogs and keeps no record of them.
class SilentPrompter : public Prompter
{
public:
    void showMessage(bool, const QString &, const QString &) override {}
    Answer ask(const Question &) override { return Cancel; }
    void alert(const QString &) override {}
    QString openFile(const QString &, const QString &, const QString &, const QString &) override { return {}; }
    QString saveFile(const QString &, const QString &, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString chooseFolder(const QString &, const QString &, const QString &) override { return {}; }
    bool pageSetup(QString &) override { return false; }
    void beep() override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static SilentPrompter silent;
    static const bool installed = (Prompter::install(&silent), true);
    (void)installed;

    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString name = QStringLiteral("Fuzz.vdr2");

    vdrQuiz quiz(name);
    quiz.readFromData(bytes, name, false);

    vdrQuiz open(name);
    open.readFromData(bytes, name, true);

    // Whatever was kept is a sound quiz: written out, it reads back whole.
    vdrQuiz back(name);
    if (back.readFromData(quiz.fileData(), name, false) == vdrQuiz::Damaged || back.getTotalQs() != quiz.getTotalQs())
        __builtin_trap();
    return 0;
}
