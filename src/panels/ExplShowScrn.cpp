/*
 * Shows the current question's explanation in a fixed-size window that stays on top. The
 * constructor reads the quiz once, fills the field, lets checkURL add the link and choose the
 * height, and then centres the window, so later changes to the quiz do not reach an open window.
 * The event filter, the selection handler and closeEvent keep the user from typing, selecting and
 * closing.
 */
#include "panels/ExplShowScrn.h"
#include "app/Globals.h"
#include "controls/myURLLabel.h"
#include "model/vdrQuiz.h"
#include "panels/WebAddress.h"
#include "platform/Prompter.h"
#include "platform/Speaker.h"
#include "platform/rtf/Rtf.h"
#include "platform/widgets/ControlTable.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTextEdit>

namespace {
constexpr int kWidth = 710;
constexpr int kHeight = 192;
// The link row starts at 192 and is 20 high, so it ends at 212 and leaves 10 pixels below it.
constexpr int kHeightWithLink = 222;

QTextEdit *explanationField(QWidget *parent)
{
    auto *f = new QTextEdit(parent);
    f->setReadOnly(true);
    f->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    f->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette p = f->palette();
    p.setColor(QPalette::Base, QColor(255, 253, 224));
    // Set together with the pale base, so that a dark desktop theme cannot put light text on it.
    p.setColor(QPalette::Text, Qt::black);
    f->setPalette(p);
    return f;
}
} // namespace

ExplShowScrn::ExplShowScrn(qint64 mode, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Explanation"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(204, 204, 204));
    setPalette(p);
    setFixedSize(kWidth, kHeight);
    m_controls = new ControlTable(this, QSize(kWidth, kHeight));
    m_controls->build({
        {"explShowFld", explanationField, QRect(20, 10, 670, 162)},
        {"URL_Lbl2", make<myURLLabel>(), QRect(20, 192, 670, 20), Lock::TopLeft, QString(), 0, false, false},
    });
    explShowFld()->installEventFilter(this);
    explShowFld()->viewport()->installEventFilter(this);
    connect(explShowFld(), &QTextEdit::selectionChanged, this, &ExplShowScrn::explShowFld_SelChange);

    myRevStatus = mode;
    const QString expl = Globals::gCurQuiz ? Globals::gCurQuiz->getExplData() : QString();
    QTextDocument *doc = explShowFld()->document();
    // Text that is not RTF goes in as plain text, so nothing in it is taken for markup.
    if (!Rtf::isRtf(expl))
        explShowFld()->setPlainText(expl);
    else if (!Rtf::toDocument(expl, *doc))
        explShowFld()->setPlainText(Rtf::plainText(expl)); // damaged styles: the words still show
    checkURL();
    if (Globals::gSpeechOn)
        Speaker::instance().interrupt(explShowFld()->toPlainText());
    // Comes after checkURL, since the centre depends on the height chosen there.
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

QTextEdit *ExplShowScrn::explShowFld() const
{
    return m_controls->get<QTextEdit>(QStringLiteral("explShowFld"));
}
myURLLabel *ExplShowScrn::URL_Lbl2() const
{
    return m_controls->get<myURLLabel>(QStringLiteral("URL_Lbl2"));
}

void ExplShowScrn::checkURL()
{
    const QString record = Globals::gCurQuiz ? Globals::gCurQuiz->getURLData() : QString();
    if (WebAddress::showsWithExplanation(record)) {
        URL_Lbl2()->setMyText(WebAddress::address(record));
        setFixedSize(kWidth, kHeightWithLink);
    } else {
        setFixedSize(kWidth, kHeight);
    }
}

void ExplShowScrn::closeEvent(QCloseEvent *e)
{
    // Spontaneous close events come from the window system; a close() call made by the program is
    // not spontaneous and goes through.
    if (e->spontaneous())
        e->ignore();
    else
        QWidget::closeEvent(e);
}

bool ExplShowScrn::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == explShowFld() || watched == explShowFld()->viewport())) {
        // The explanation is for reading: every key only beeps.
        Prompter::instance().beep();
        // Arrow and copy keys are swallowed as well, since no key press gets past this point.
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ExplShowScrn::explShowFld_SelChange()
{
    QTextCursor c = explShowFld()->textCursor();
    // Setting the cursor below can raise selectionChanged again; this test ends that second round,
    // because the cursor is then at 0 without a selection.
    if (!c.hasSelection() && c.position() == 0)
        return;
    c.setPosition(0);
    explShowFld()->setTextCursor(c);
}
