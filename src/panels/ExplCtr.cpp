/*
 * Lets the author write a question's explanation as styled text and passes the result to gCurQuiz.
 * scrnSetup fills the field from the quiz; the Add button and the Enter key both end in
 * setNewData, which stores the field as RTF, while the cancel path just emits signals and leaves
 * the deletion to the receiver of hndlDelete. An event filter on the field and its viewport
 * handles keys and dropped files. The setSel methods change the selection through StyledField, and
 * selection changes go back out as setSelStyle. Controls are looked up by name in m_controls, so
 * the accessors need a finished build.
 */
#include "panels/ExplCtr.h"
#include "app/FileTypes1.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/ControlMakers.h"
#include "controls/newCnvBtn.h"
#include "model/vdrQuiz.h"
#include "panels/StyledField.h"
#include "platform/Prompter.h"
#include "platform/rtf/Rtf.h"
#include "platform/widgets/ControlTable.h"

#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QTextEdit>
#include <QUrl>

namespace {
// The filter consults this list while a file is dragged over the field; explFld_DropObject tests
// the same two types again on the drop, so a new type has to be added in both places.
const QString kDropTypes = QStringLiteral("text/plain;application/rtf");

// The first dropped local file, or empty.
QString firstFile(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return {};
    // Further dropped files are ignored, and a web address gives the same empty result as a drag
    // without URLs.
    const QUrl url = data->urls().constFirst();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

bool hasText(const QTextEdit *field)
{
    // Spaces and line breaks alone count as no text, so setNewData treats such a field as
    // cancelled.
    return !field->toPlainText().trimmed().isEmpty();
}
} // namespace

ExplCtr::ExplCtr(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Qt holds back the resize event of a widget that is not yet shown, so resizeEvent does not
    // reach setCtrlPositions before m_controls exists; the constructor does the first layout
    // itself at its end.
    resize(700, 300);
    m_controls = new ControlTable(this, QSize(700, 300));
    m_controls->build({
        {"titleTxt", ControlMakers::label(Qt::AlignLeft, QColor(0xAA, 0x06, 0xA1)), QRect(170, 24, 250, 20),
         Lock::TopLeft, QStringLiteral("Add An Explanation"), 0, true},
        {"ActionBtn", make<newCnvBtn>(), QRect(560, 242, 120, 29), Lock::TopLeft, QString(), 0, false, false},
        {"CancelBtn", make<newCnvBtn>(), QRect(300, 242, 120, 29)},
        {"explFld", StyledField::makeArea, QRect(15, 50, 670, 162), Lock::All},
    });
    ActionBtn()->setCaption(QStringLiteral("Add"), true, 0, false);
    CancelBtn()->setCaption(QStringLiteral("Cancel/Delete"), false, 0, false);
    connect(ActionBtn(), &newCnvBtn::MouseUp, this, &ExplCtr::ActionBtn_MouseUp);
    connect(CancelBtn(), &newCnvBtn::MouseUp, this, &ExplCtr::CancelBtn_MouseUp);
    connect(explFld(), &QTextEdit::selectionChanged, this, &ExplCtr::explFld_SelChange);
    explFld()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    explFld()->installEventFilter(this);
    // Key presses arrive at the text edit itself, but drag and drop events arrive at its viewport,
    // so both need the filter.
    explFld()->viewport()->installEventFilter(this);
    setCtrlPositions();
}

QLabel *ExplCtr::titleTxt() const
{
    return m_controls->get<QLabel>(QStringLiteral("titleTxt"));
}
newCnvBtn *ExplCtr::ActionBtn() const
{
    return m_controls->get<newCnvBtn>(QStringLiteral("ActionBtn"));
}
newCnvBtn *ExplCtr::CancelBtn() const
{
    return m_controls->get<newCnvBtn>(QStringLiteral("CancelBtn"));
}
QTextEdit *ExplCtr::explFld() const
{
    return m_controls->get<QTextEdit>(QStringLiteral("explFld"));
}

void ExplCtr::scrnSetup(bool)
{
    const QString stored = Globals::gCurQuiz ? Globals::gCurQuiz->getExplData() : QString();
    explFld()->clear();
    // loadStored failing is not fatal: the author is told that the styles are lost and can go on
    // with the plain words.
    if (!stored.isEmpty() && !StyledField::loadStored(explFld(), stored))
        Globals::gShowMsg(true, QStringLiteral("The styles of this explanation could not be read."),
                          QStringLiteral("Its text is shown without them; \"Add\" stores it that way."));
    titleTxt()->setText(QStringLiteral("Add An Explanation"));
    // Must follow the loading, because the default style is applied to an empty document and a
    // loaded explanation keeps its own styles.
    initEFStyles();
    explFld()->setFocus();
}

void ExplCtr::initEFStyles()
{
    if (!explFld()->document()->isEmpty() || !Globals::gPrefs)
        return;
    StyledField::applyDefaultStyle(explFld(), Globals::gPrefs->getSettings());
}

void ExplCtr::setNewData()
{
    // An empty field is no explanation: storing its RTF would mark the question as explained.
    if (!hasText(explFld())) {
        explFld()->clear();
        Q_EMIT explCancelled();
        return;
    }
    if (Globals::gCurQuiz)
        Globals::gCurQuiz->setExplData(Rtf::fromDocument(*explFld()->document()));
    // Emptied after the RTF has been taken from the document; the other way round an empty
    // document would be stored.
    explFld()->clear();
    Q_EMIT setExpl();
}

void ExplCtr::ActionBtn_MouseUp()
{
    ActionBtn()->hndlMouseUp();
    setNewData();
}

void ExplCtr::CancelBtn_MouseUp()
{
    CancelBtn()->hndlMouseUp();
    // The prompt depends on the stored explanation, not on what the field holds: when nothing is
    // stored, hndlDelete goes out without a question. Text typed but not yet added is discarded on
    // each path.
    const QString stored = Globals::gCurQuiz ? Globals::gCurQuiz->getExplData() : QString();
    if (!Rtf::isBlank(stored)) {
        Prompter::Question q;
        q.message = QStringLiteral("Delete this question's explanation?");
        q.explanation = QStringLiteral("\"Keep\" closes the explanation and leaves the stored one as it was.");
        q.action = QStringLiteral("Delete");
        q.cancel = QStringLiteral("Keep");
        q.caution = true;
        // Every answer other than the action counts as "Keep".
        if (Prompter::instance().ask(q) != Prompter::Action) {
            explFld()->clear();
            Q_EMIT explCancelled();
            return;
        }
    }
    explFld()->clear();
    Q_EMIT hndlDelete();
}

void ExplCtr::explFld_SelChange()
{
    StyledField::SelStyle s;
    // When selectionStyle returns false, s holds nothing to report and no signal goes out.
    if (StyledField::selectionStyle(explFld(), s))
        Q_EMIT setSelStyle(s.font, s.bold, s.italic, s.underline, QVariant::fromValue(s.colour), s.size);
}

bool ExplCtr::explFld_DropObject(const QString &path)
{
    // False tells the event filter to leave the drop to the text edit, as with dragged text.
    // Refused files return true further down, so that the text edit does not process them itself.
    if (path.isEmpty())
        return false;
    const QString type = FileTypes1::typeNameOf(path);
    const bool plain = type.compare(QStringLiteral("text/plain"), Qt::CaseInsensitive) == 0;
    const bool rtf = type.compare(QStringLiteral("application/rtf"), Qt::CaseInsensitive) == 0;
    if (!plain && !rtf)
        return true;
    // The size is tested before the file is opened, so an oversized one is not read into memory.
    // The comparison is strict: a file of exactly 10485760 bytes still passes.
    if (QFileInfo(path).size() > kMaxDropBytes) {
        Globals::gShowMsg(true, QStringLiteral("This file is too large to use as an explanation."),
                          QStringLiteral("Only files of up to 10 MB can be dropped here."));
        return true;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return true;
    const QString content = QString::fromUtf8(f.readAll());
    if (plain) {
        explFld()->setPlainText(content);
        return true;
    }
    // The RTF is parsed into a throwaway document first, because a failure found after clearing
    // the field would cost the author the text already there.
    QTextDocument probe;
    if (!Rtf::toDocument(content, probe)) {
        Globals::gShowMsg(true, QStringLiteral("This RTF file could not be read."),
                          QStringLiteral("The explanation was left as it was."));
        return true;
    }
    explFld()->clear();
    Rtf::toDocument(content, *explFld()->document());
    return true;
}

bool ExplCtr::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == explFld() && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Qt::Key_Enter is the keypad key. The main Return key reports Qt::Key_Return, falls
        // through and starts a new paragraph in the field.
        if (k->key() == Qt::Key_Enter) {
            setNewData();
            return true;
        }
        if (ActionBtn()->isHidden())
            ActionBtn()->show();
        // False lets the text edit process the key as usual.
        return false;
    }
    if (watched == explFld()->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Drag-enter and drag-move events both derive from QDropEvent, so one cast serves the
            // two cases.
            auto *d = static_cast<QDropEvent *>(event);
            const QString path = firstFile(d->mimeData());
            if (path.isEmpty())
                return false; // dragged text: the field's own handling
            if (FileTypes1::accepts(kDropTypes, path))
                d->acceptProposedAction();
            else
                d->ignore();
            // Returned for refused files too; otherwise the text edit would make its own decision
            // about the drag.
            return true;
        }
        case QEvent::Drop: {
            auto *d = static_cast<QDropEvent *>(event);
            if (explFld_DropObject(firstFile(d->mimeData()))) {
                d->acceptProposedAction();
                return true;
            }
            return false;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ExplCtr::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    setCtrlPositions();
}

void ExplCtr::setCtrlPositions()
{
    const int w = width();
    const int h = height();
    // The table's own layout runs first and the three placements below then override it. At 700 x
    // 300 Add lands at 560, 242; at 900 x 400 it lands at 760, 342. The title, 250 wide, starts at
    // 225 in a pane 700 wide.
    m_controls->apply();
    // The buttons and the title keep their places relative to the pane's right, bottom and centre.
    auto placeNow = [&](const QString &name, int left, int top) {
        const QRect g = m_controls->builtGeometry(name);
        const QRect now(left, top, g.width(), g.height());
        m_controls->place(name, now); // locked top-left: the built place is the place itself
        m_controls->control(name)->setGeometry(now);
    };
    placeNow(QStringLiteral("ActionBtn"), w - 140, h - 58);
    placeNow(QStringLiteral("CancelBtn"), w - 300, h - 58);
    placeNow(QStringLiteral("titleTxt"), w / 2 - titleTxt()->width() / 2, 24);
    update();
}

void ExplCtr::setSelBold()
{
    StyledField::toggleBold(explFld());
}
void ExplCtr::setSelItalic()
{
    StyledField::toggleItalic(explFld());
}
void ExplCtr::setSelULine()
{
    StyledField::toggleUnderline(explFld());
}
void ExplCtr::setSelColor(const QColor &colour)
{
    StyledField::setColour(explFld(), colour);
}
void ExplCtr::setSelFont(const QString &font)
{
    StyledField::setFont(explFld(), font);
}
void ExplCtr::setSelPlain()
{
    StyledField::setPlain(explFld());
}
void ExplCtr::setSelSize(qint64 size)
{
    StyledField::setSize(explFld(), int(size));
}
void ExplCtr::setSelectAll()
{
    explFld()->selectAll();
}
void ExplCtr::insertChar(const QString &text)
{
    explFld()->textCursor().insertText(text);
}
QString ExplCtr::getSelection() const
{
    // Qt marks paragraph breaks in this text with U+2029 rather than a line feed.
    return explFld()->textCursor().selectedText();
}
