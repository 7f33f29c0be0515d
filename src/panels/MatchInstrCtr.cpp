/*
 * Shows a prompt beside an editable text field for a match group's instructions, over a picture
 * stretched to the panel. The constructor builds both controls by name, and the accessors look
 * them up by those same names. The field starts with a default sentence, which SetInstrFld
 * replaces.
 */
#include "panels/MatchInstrCtr.h"

#include "platform/Resources.h"
#include "platform/widgets/ControlTable.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>

MatchInstrCtr::MatchInstrCtr(QWidget *parent) : QWidget(parent)
{
    resize(590, 40);
    m_controls = new ControlTable(this, QSize(590, 40));
    m_controls->build({
        {"promptFld", make<QLabel>(), QRect(5, 4, 100, 36), Lock::TopLeft, QStringLiteral("Enter\nInstructions")},
        {"InstrFld", make<QPlainTextEdit>(), QRect(110, 2, 460, 36), Lock::Left | Lock::Top | Lock::Right},
    });
    promptFld()->setAlignment(Qt::AlignCenter);
    promptFld()->setWordWrap(true);
    promptFld()->setStyleSheet(QStringLiteral("color: #FFFEFE;"));
    QPlainTextEdit *f = InstrFld();
    f->setPlainText(
        QStringLiteral("Match the question in the left column with the correct answer in the right column."));
    f->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    f->setTabChangesFocus(true);
    f->setStyleSheet(QStringLiteral("QPlainTextEdit { color: black; background: white; }"));
    // Without this, eventFilter would not see the field's focus events.
    f->installEventFilter(this);
}

QLabel *MatchInstrCtr::promptFld() const
{
    return m_controls->get<QLabel>("promptFld");
}

QPlainTextEdit *MatchInstrCtr::InstrFld() const
{
    return m_controls->get<QPlainTextEdit>("InstrFld");
}

// Text is remembered only with keep, and an empty text brings back the last kept one: after ("A",
// true) and ("B", false), an empty text shows "A" again. What the user typed is overwritten in
// either case.
void MatchInstrCtr::SetInstrFld(const QString &text, bool keep)
{
    if (!text.isEmpty()) {
        InstrFld()->setPlainText(text);
        if (keep)
            m_origText = text;
    } else {
        InstrFld()->setPlainText(m_origText);
    }
    promptFld()->setText(QStringLiteral("Match Instructions"));
}

void MatchInstrCtr::paintEvent(QPaintEvent *)
{
    const QImage bkg = Resources::picture(QStringLiteral("NameBtnBkg"));
    if (!bkg.isNull())
        QPainter(this).drawImage(rect(), bkg);
}

// The selection waits for the event loop because a mouse press that gives focus also places the
// cursor, which would clear a selection made at once.
bool MatchInstrCtr::eventFilter(QObject *watched, QEvent *event)
{
    // Focus on the instructions selects them all, so typing replaces them.
    if (watched == InstrFld() && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, InstrFld(), [f = InstrFld()] { f->selectAll(); });
    return QWidget::eventFilter(watched, event);
}
