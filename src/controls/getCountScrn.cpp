/*
 * Asks for a one-based question number in a modal prompt and turns it into a signed distance from
 * a zero-based index. showMessage stores the start and the limit, then waits in runModal. Enter in
 * the field and a release of the button both lead to hndlResult, which works out the distance that
 * showMessage returns.
 */
#include "controls/getCountScrn.h"
#include "app/Globals.h"
#include "controls/ControlMakers.h"
#include "controls/newCnvBtn.h"
#include "platform/Keys.h"
#include "platform/Prompter.h"
#include "platform/widgets/ControlTable.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <cmath>

namespace {
QPointer<getCountScrn> g_countPrompt;

// The number a text begins with, read as a real number; 0 when it begins with none.
double leadingNumber(const QString &text)
{
    // Anchored at the start only, so what follows the number is ignored: "12abc" reads as 12 and
    // "1e2" as 100.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}
} // namespace

getCountScrn *getCountScrn::instance()
{
    return oneAtATime(g_countPrompt, [] { return new getCountScrn; });
}

getCountScrn::getCountScrn() : PromptWindow(QStringLiteral("Go to question"), QSize(300, 160))
{
    setFixedSize(300, 160);
    m_controls = new ControlTable(this, QSize(300, 160));
    m_controls->build({
        {"StaticText1", ControlMakers::label(Qt::AlignRight), QRect(25, 35, 140, 20), Lock::TopLeft,
         QStringLiteral("Go To Question #")},
        {"numfld", ControlMakers::field(), QRect(172, 35, 64, 22)},
        {"acceptBtn", make<newCnvBtn>(), QRect(90, 100, 120, 29)},
    });
    connect(acceptBtn(), &newCnvBtn::Open, this, &getCountScrn::acceptBtn_Open);
    connect(acceptBtn(), &newCnvBtn::MouseUp, this, &getCountScrn::acceptBtn_MouseUp);
    // The filter sees each key press before the field does, so it can refuse one.
    numfld()->installEventFilter(this);
    numfld()->setFocus();
}

QLabel *getCountScrn::StaticText1() const
{
    return m_controls->get<QLabel>(QStringLiteral("StaticText1"));
}
QLineEdit *getCountScrn::numfld() const
{
    return m_controls->get<QLineEdit>(QStringLiteral("numfld"));
}
newCnvBtn *getCountScrn::acceptBtn() const
{
    return m_controls->get<newCnvBtn>(QStringLiteral("acceptBtn"));
}

qint64 getCountScrn::showMessage(qint64 startIndex, qint64 maxIndex)
{
    numfld()->setText(QString::number(startIndex + 1));
    numfld()->selectAll();
    startNum = startIndex;
    maxCount = maxIndex;
    numfld()->setFocus();
    runModal();
    return theResult;
}

qint64 getCountScrn::distanceFor(const QString &text, qint64 startIndex, qint64 maxIndex)
{
    // Cuts toward zero, so "3.9" means question 3. The range is tested on the double because
    // converting one too large for qint64 is undefined.
    const double v = std::trunc(leadingNumber(text));
    qint64 wanted;
    // Beyond the 64-bit range counts as past every maximum (and before every minimum).
    if (v >= 9.2e18)
        wanted = maxIndex;
    else if (v <= -9.2e18)
        wanted = 0;
    else
        wanted = qint64(v) - 1;
    // With startIndex 4 and maxIndex 9, typing 50 gives 49, held to 9, a distance of 5. Text
    // without a number gives -1, held to 0, a distance of -4.
    if (wanted > maxIndex)
        wanted = maxIndex;
    else if (wanted < 0)
        wanted = 0;
    return wanted - startIndex;
}

void getCountScrn::hndlResult()
{
    // Set before accept() ends the modal run, since showMessage reads it right after.
    theResult = distanceFor(numfld()->text(), startNum, maxCount);
    accept();
}

bool getCountScrn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == numfld() && event->type() == QEvent::KeyPress)
        return numfld_KeyDown(Keys::keyText(static_cast<QKeyEvent *>(event)));
    return PromptWindow::eventFilter(watched, event);
}

bool getCountScrn::numfld_KeyDown(const QString &key)
{
    if (Globals::gIsEnterKey(key)) {
        hndlResult();
        return true;
    }
    if (key.isEmpty()) // a modifier alone: nothing typed
        return false;
    // Backspace (8) and the digits 0 to 9 go on to the field; another character beeps and is
    // swallowed.
    const int code = key.at(0).unicode();
    if (code == 8 || (code >= 48 && code <= 57))
        return false;
    Prompter::instance().beep();
    return true;
}

void getCountScrn::acceptBtn_MouseUp(int, int)
{
    acceptBtn()->hndlMouseUp();
    hndlResult();
}

void getCountScrn::acceptBtn_Open()
{
    acceptBtn()->setCaption(QStringLiteral("Enter"), true, 0, false);
}
