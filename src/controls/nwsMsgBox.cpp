#include "controls/nwsMsgBox.h"
#include "app/Globals.h"
#include "controls/newCnvBtn.h"
#include "platform/Keys.h"
#include "platform/Prompter.h"
#include "platform/Resources.h"
#include "platform/Speaker.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ControlTable.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <cmath>

#include "app/StyledTextUtils.h"

namespace {
constexpr int kWidth = 620;
constexpr int kLine = 16;

// A message label that wraps as the measuring field does: at the blanks, and
// inside a word too long for a line (a file name), so no part of the text lies
// past its right edge, however long it is.
class MessageLabel : public QLabel
{
public:
    using QLabel::QLabel;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        QTextLayout layout;
        return int(std::ceil(layOut(layout, width)));
    }
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        g.setPen(palette().color(QPalette::WindowText));
        QTextLayout layout;
        layOut(layout, contentsRect().width());
        layout.draw(&g, contentsRect().topLeft());
    }

private:
    // Lays the text out in lines of width; returns the height they take.
    qreal layOut(QTextLayout &layout, int width) const
    {
        QString shown = text();
        shown.replace(u'\n', QChar::LineSeparator);
        layout.setText(shown);
        layout.setFont(font());
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        const qreal leading = QFontMetricsF(font()).leading();
        qreal y = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (y > 0)
                y += leading;
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        return y;
    }
};

QLabel *messageLabel(QWidget *parent)
{
    auto *l = new MessageLabel(parent);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setTextFormat(Qt::PlainText);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    return l;
}

QPlainTextEdit *measuringField(QWidget *parent)
{
    auto *f = new QPlainTextEdit(parent);
    f->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    f->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    return f;
}
} // namespace

nwsMsgBox::nwsMsgBox(bool isCaution, const QString &message, const QString &explanation, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // No title text: a blank, as an empty title is one the platform fills with the program's name.
    setWindowTitle(QStringLiteral(" "));
    setModal(true);
    isCautionIcon = isCaution;
    const int h0 = 3 * kLine;
    m_controls = new ControlTable(this, QSize(kWidth, h0 + 136));
    m_controls->build({
        {"alertFld", [](QWidget *p) { return messageLabel(p); }, QRect(108, 24, 488, h0), Lock::TopLeft, QString(), 0,
         true},
        {"msgTxt", [](QWidget *p) { return messageLabel(p); }, QRect(108, h0 + 40, 488, kLine), Lock::TopLeft,
         QString(), 10},
        {"testFld", [](QWidget *p) { return measuringField(p); }, QRect(676, 12, 288, 119)},
        {"closeBtn", make<newCnvBtn>(), QRect(476, h0 + 90, 120, 29)},
        {"Canvas1", make<Canvas>(), QRect(11, 14, 72, 72)},
    });
    connect(closeBtn(), &newCnvBtn::Open, this, &nwsMsgBox::closeBtn_Open);
    connect(closeBtn(), &newCnvBtn::MouseUp, this, &nwsMsgBox::closeBtn_MouseUp);
    connect(Canvas1(), &Canvas::Paint, this, &nwsMsgBox::Canvas1_Paint);
    testFld()->installEventFilter(this);

    testFld()->setPlainText(message);
    alertFld()->setText(message);
    msgTxt()->setText(explanation);
    // 16 points for each line the measuring field wraps the message to; and
    // should the bold message need more, or the explanation more than its one
    // line, the box grows by that much, so neither is ever cut.
    const int h = qMax(kLine * qMax(3, messageLineCount(message)), alertFld()->heightForWidth(488));
    const int e = qMax(kLine, msgTxt()->heightForWidth(488));
    setFixedSize(kWidth, h + 136 + e - kLine);
    m_controls->setBuiltSize(size());
    m_controls->place(QStringLiteral("closeBtn"), QRect(476, h + 90 + e - kLine, 120, 29));
    m_controls->place(QStringLiteral("msgTxt"), QRect(108, h + 40, 488, e));
    m_controls->place(QStringLiteral("alertFld"), QRect(108, 24, 488, h));

    if (Globals::gSpeechOn)
        Speaker::instance().say(message + QStringLiteral(". ") + explanation);

    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
    testFld()->setFocus();
}

QLabel *nwsMsgBox::alertFld() const
{
    return m_controls->get<QLabel>(QStringLiteral("alertFld"));
}
QLabel *nwsMsgBox::msgTxt() const
{
    return m_controls->get<QLabel>(QStringLiteral("msgTxt"));
}
QPlainTextEdit *nwsMsgBox::testFld() const
{
    return m_controls->get<QPlainTextEdit>(QStringLiteral("testFld"));
}
newCnvBtn *nwsMsgBox::closeBtn() const
{
    return m_controls->get<newCnvBtn>(QStringLiteral("closeBtn"));
}
Canvas *nwsMsgBox::Canvas1() const
{
    return m_controls->get<Canvas>(QStringLiteral("Canvas1"));
}

int nwsMsgBox::messageLineCount(const QString &message) const
{
    // Wrap as the measuring field does: its font, and its width less frame and scroll bar.
    QPlainTextEdit *f = testFld();
    const int width = 288 - 2 * f->frameWidth() - f->verticalScrollBar()->sizeHint().width() -
                      2 * int(f->document()->documentMargin());
    QTextDocument doc;
    doc.setDefaultFont(f->font());
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(f->wordWrapMode());
    doc.setDefaultTextOption(option);
    doc.setDocumentMargin(0);
    doc.setPlainText(message);
    doc.setTextWidth(qMax(1, width));
    return StyledTextUtils::LastLineIndex(doc) + 1;
}

void nwsMsgBox::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_opened) {
        m_opened = true;
        // After the first paint: loading the sound system must not hold up the box.
        QTimer::singleShot(0, this, [] { Prompter::instance().beep(); });
    }
    testFld()->setFocus();
}

void nwsMsgBox::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    const QImage bkg =
        Resources::picture(height() > 200 ? QStringLiteral("cautionBkg5") : QStringLiteral("cautionBkg4"));
    g.drawImage(rect(), bkg, bkg.rect());
}

bool nwsMsgBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == testFld() && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        if (event->type() == QEvent::KeyPress) {
            // Every key is consumed; only Return and Enter do anything.
            if (Globals::gIsEnterKey(Keys::keyText(static_cast<QKeyEvent *>(event))))
                accept();
        }
        event->accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void nwsMsgBox::closeBtn_Open()
{
    const QRect r = m_controls->builtGeometry(QStringLiteral("closeBtn"));
    m_controls->place(QStringLiteral("closeBtn"), QRect(476, r.top(), r.width(), r.height()));
    closeBtn()->setCaption(QStringLiteral("Close"), true, 0, false);
}

void nwsMsgBox::closeBtn_MouseUp(int, int)
{
    accept();
}

void nwsMsgBox::Canvas1_Paint(QPainter &g)
{
    // A failure is told apart from a notice at a glance.
    const QImage icon = Resources::picture(isCautionIcon ? QStringLiteral("caution_128") : QStringLiteral("icon_128"));
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(QRect(0, 0, 72, 72), icon, icon.rect());
}
