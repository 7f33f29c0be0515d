#include "exchange/importAddCtr.h"

#include "app/Globals.h"
#include "exchange/ImportPaneParts.h"
#include "model/QuestionImporter.h"
#include "platform/spelling/SpellChecker.h"
#include "platform/spelling/SpellHighlighter.h"
#include "platform/widgets/ControlTable.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {
constexpr int kStepCount = 6;

QTextEdit *makeInstructionField(QWidget *parent)
{
    auto *t = new QTextEdit(parent);
    t->setAcceptRichText(false);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setTabChangesFocus(true);
    QFont f = t->font();
    f.setPointSize(12);
    t->setFont(f);
    QPalette p = t->palette();
    p.setColor(QPalette::Base, QColor(254, 251, 219));
    p.setColor(QPalette::Text, Qt::black);
    t->setPalette(p);
    new SpellHighlighter(t->document(), SpellChecker::shared());
    return t;
}
} // namespace

importAddCtr::importAddCtr(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("myImportAddCtr"));
    setFocusPolicy(Qt::NoFocus);
    resize(650, 140);
    m_controls = new ControlTable(this, QSize(650, 140));
    m_controls->build({
        {"instrFld", makeInstructionField, QRect(20, 24, 610, 64)},
        {"nextBtn", ImportPaneParts::button, QRect(550, 100, 80, 20), Lock::TopLeft, nextCaption(), 0, false, true,
         false},
        {"prevBtn", ImportPaneParts::button, QRect(443, 100, 80, 20), Lock::TopLeft, QStringLiteral("<- Prev"), 0,
         false, true, false},
        {"Label1", ImportPaneParts::label, QRect(20, 2, 111, 20), Lock::TopLeft, QStringLiteral("INSTRUCTIONS:")},
        {"typeMenu", make<QComboBox>(), QRect(100, 100, 180, 20)},
    });
    QPalette purple = Label1()->palette();
    purple.setColor(QPalette::WindowText, ImportPaneParts::headingColour());
    Label1()->setPalette(purple);
    typeMenu()->addItems({QStringLiteral("Select Question Type"), QStringLiteral("Multiple Choice"),
                          QStringLiteral("Short Answer"), QStringLiteral("Essay"),
                          QStringLiteral("Essay with rubric")});
    typeMenu()->setCurrentIndex(0);

    initInstructions();
    showInstructions();

    connect(nextBtn(), &QPushButton::clicked, this, &importAddCtr::nextBtn_Action);
    connect(prevBtn(), &QPushButton::clicked, this, &importAddCtr::prevBtn_Action);
    connect(typeMenu(), &QComboBox::activated, this, &importAddCtr::typeMenu_Change);
}

QString importAddCtr::nextCaption()
{
    return QStringLiteral("Next ->");
}
QString importAddCtr::importCaption()
{
    return QStringLiteral("Import");
}
QString importAddCtr::finishCaption()
{
    return QStringLiteral("Finish");
}

void importAddCtr::initInstructions()
{
    mInstructions = {
        QStringLiteral("Begin by setting the type of questions to be imported. You may import ONLY one type per import "
                       "action, but you may add additional import actions to the same quiz.You can include single "
                       "answer and multiple answer Multiple Choice or Short Answer questions in the same import. "
                       "Matching type questions cannot be imported"),
        QStringLiteral("Next, delete instructions, name and date lines, and any extraneous material from the field "
                       "below. When you click <Next>, I will convert your quiz to Plain Text."),
        QStringLiteral(
            "Styling info cannot be imported, so your quiz is now in Plain Text. I have added arrows to show "
            "you where the <RETURN> chars. are. Check that there is a SINGLE return between a question and "
            "each of its answers and a DOUBLE return between questions."),
        QStringLiteral("Answers may start with A), B), C), etc or 1), 2), 3), etc. Any other line beginnings will be "
                       "kept when the answer is imported. Remove any line beginnings you don't want to be imported."),
        QStringLiteral("Place a * in front of each correct answer. (A * has been placed on the Clipboard for easy "
                       "pasting). For Short Answer questions with a single correct answer, place the * in front of the "
                       "first answer only. The other answers will be considered optionally correct. For Short Answer "
                       "questions requiring multiple correct answers, place a * in front of every answer."),
        QStringLiteral("Finally, check that all material is as you wish to have it imported. Then click the 'Import' "
                       "button. After you return to the 'Create Quiz' screen, check all questions to be sure they "
                       "were imported correctly."),
    };
}

void importAddCtr::showInstructions()
{
    instrFld()->setPlainText(QStringLiteral("Step %1 of %2: ").arg(mInstrCount + 1).arg(kStepCount) +
                             mInstructions.value(mInstrCount));
    prevBtn()->setEnabled(mInstrCount > 0);
    if (mInstrCount == kStepCount - 1)
        nextBtn()->setText(importCaption());
}

void importAddCtr::nextBtn_Action()
{
    const QString caption = nextBtn()->text();
    if (caption == importCaption()) {
        Q_EMIT importClicked();
        return;
    }
    if (caption == finishCaption()) {
        Q_EMIT finished();
        return;
    }
    // The text cannot be checked line by line until its line ends are known.
    if (mInstrCount == 2 && !lineEndsFound) {
        Q_EMIT addInvisibles();
        return;
    }
    if (mInstrCount >= kStepCount - 1)
        return;
    ++mInstrCount;
    showInstructions();
    switch (mInstrCount) {
    case 2:
        Q_EMIT addInvisibles();
        break;
    case 3:
        Q_EMIT removeInvisibles();
        break;
    case 4:
        QGuiApplication::clipboard()->setText(QStringLiteral("*"));
        break;
    default:
        break;
    }
}

void importAddCtr::prevBtn_Action()
{
    if (mInstrCount <= 0)
        return;
    --mInstrCount;
    if (mInstrCount == 1)
        Q_EMIT removeInvisibles();
    showInstructions();
}

void importAddCtr::typeMenu_Change(int row)
{
    if (row < 1 || row > 4)
        return;
    Q_EMIT typeSelected(quint8(row));
    nextBtn()->setEnabled(true);
}

void importAddCtr::FinishUp()
{
    instrFld()->setPlainText(QuestionImporter::finishText());
    nextBtn()->setText(finishCaption());
}

void importAddCtr::restart()
{
    mInstrCount = 0;
    lineEndsFound = true;
    nextBtn()->setText(nextCaption());
    showInstructions();
}

QTextEdit *importAddCtr::instrFld() const
{
    return m_controls->require<QTextEdit>(QStringLiteral("instrFld"));
}
QPushButton *importAddCtr::nextBtn() const
{
    return m_controls->require<QPushButton>(QStringLiteral("nextBtn"));
}
QPushButton *importAddCtr::prevBtn() const
{
    return m_controls->require<QPushButton>(QStringLiteral("prevBtn"));
}
QLabel *importAddCtr::Label1() const
{
    return m_controls->require<QLabel>(QStringLiteral("Label1"));
}
QComboBox *importAddCtr::typeMenu() const
{
    return m_controls->require<QComboBox>(QStringLiteral("typeMenu"));
}
