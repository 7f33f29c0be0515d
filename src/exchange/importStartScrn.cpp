#include "exchange/importStartScrn.h"

#include "app/FileTypes1.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/menus/CreateMenu.h"
#include "editor/create2.h"
#include "exchange/importAddCtr.h"
#include "exchange/importStartCtr.h"
#include "help/HelpTopics.h"
#include "help/helpScrn2.h"
#include "model/QuestionImporter.h"
#include "model/vdrQuiz.h"
#include "platform/Prompter.h"
#include "platform/rtf/Rtf.h"
#include "platform/spelling/SpellChecker.h"
#include "platform/spelling/SpellHighlighter.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTextEdit>
#include <QUrl>

using namespace Globals;

namespace {
constexpr int kImportHeight = 900;

QTextEdit *makeImportArea(QWidget *parent)
{
    auto *t = new QTextEdit(parent);
    t->setTabChangesFocus(true);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setFrameShape(QFrame::StyledPanel);
    QPalette p = t->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    t->setPalette(p);
    // On the document, not the text: it marks what each later setPlainText brings.
    new SpellHighlighter(t->document(), SpellChecker::shared());
    return t;
}

QWidget *makeImportStartPane(QWidget *parent)
{
    return new importStartCtr(parent);
}

QWidget *makeImportStepsPane(QWidget *parent)
{
    return new importAddCtr(parent);
}

// The first dragged item's local file, or empty when it carries none.
QString droppedFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().isEmpty())
        return QString();
    const QUrl url = mime->urls().constFirst();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}
} // namespace

importStartScrn *importStartScrn::openImport()
{
    auto *w = new importStartScrn(create2::openEditor());
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

importStartScrn::importStartScrn(create2 *editor)
    : VendrelWindow("importStartScrn", Frame{Kind::Document, QStringLiteral("Import Screen"), QSize(730, kImportHeight),
                                             QSize(730, 600), QSize(32000, 32000), true, true, true, false}),
      m_editor(editor)
{
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);
    buildControls({
        {"mainTA", makeImportArea, QRect(40, 140, 650, 725), Lock::All},
        {"myImportStartCtr", makeImportStartPane, QRect(40, 0, 650, 140)},
        {"myImportAddCtr", makeImportStepsPane, QRect(40, 0, 650, 140), Lock::TopLeft, QString(), 0, false, false},
    });
    setTabOrder(mainTA(), myImportStartCtr()->OpenBtn());
    setTabOrder(myImportStartCtr()->cancelBtn(), myImportAddCtr()->instrFld());

    auto *menu = installMenuBar<CreateMenu>();
    menu->setHandler(u"HelpHelp", [] {
        helpScrn2::showTopic(HelpTopic::Importing);
        return true;
    });

    // Files dropped on the text area are loaded; other drops (text) are the area's own.
    mainTA()->setAcceptDrops(true);
    mainTA()->viewport()->installEventFilter(this);

    connect(myImportStartCtr(), &importStartCtr::cancelSelected, this,
            &importStartScrn::myImportStartCtr_cancelSelected);
    connect(myImportStartCtr(), &importStartCtr::openSelected, this, &importStartScrn::myImportStartCtr_openSelected);
    connect(myImportAddCtr(), &importAddCtr::importClicked, this, &importStartScrn::myImportAddCtr_importClicked);
    connect(myImportAddCtr(), &importAddCtr::addInvisibles, this, &importStartScrn::myImportAddCtr_addInvisibles);
    connect(myImportAddCtr(), &importAddCtr::removeInvisibles, this, &importStartScrn::myImportAddCtr_removeInvisibles);
    connect(myImportAddCtr(), &importAddCtr::typeSelected, this, &importStartScrn::myImportAddCtr_typeSelected);
    connect(myImportAddCtr(), &importAddCtr::finished, this, &importStartScrn::myImportAddCtr_finished);

    // The wizard belongs to its editor and goes when the editor goes.
    if (editor)
        connect(editor, &QObject::destroyed, this, &QWidget::close);

    // A screen shorter than the window gets a window as high as it has room for.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const int available = screen->availableGeometry().height();
        if (available < height())
            resize(width(), available);
    }
    mainTA()->setFocus();
}

importStartScrn::~importStartScrn() = default;

QString importStartScrn::lineEndMark()
{
    return QStringLiteral("\u21A9");
}

QString importStartScrn::findLineEnd(const QString &text)
{
    for (const QString &eol : {Globals::EOL, QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r")})
        if (text.contains(eol))
            return eol;
    return QString();
}

QTextEdit *importStartScrn::mainTA() const
{
    return control<QTextEdit>(QStringLiteral("mainTA"));
}
importStartCtr *importStartScrn::myImportStartCtr() const
{
    return control<importStartCtr>(QStringLiteral("myImportStartCtr"));
}
importAddCtr *importStartScrn::myImportAddCtr() const
{
    return control<importAddCtr>(QStringLiteral("myImportAddCtr"));
}

void importStartScrn::HndlOpeningFile(const QString &path)
{
    const std::optional<QuestionImporter::OpenedFile> opened = QuestionImporter(nullptr, {}).HndlOpeningFile(path);
    if (!opened)
        return;
    prohibitSelChg = true;
    if (opened->isRtf) {
        Rtf::toDocument(opened->rtf, *mainTA()->document());
        QTextCursor start = mainTA()->textCursor();
        start.movePosition(QTextCursor::Start);
        mainTA()->setTextCursor(start);
    } else {
        mainTA()->setPlainText(opened->text);
    }
    // A new text is prepared from the first step again; its line ends are not known yet.
    if (!myImportAddCtr()->isHidden()) {
        myEOL.clear();
        myImportAddCtr()->restart();
    }
    myImportStartCtr()->hide();
    myImportAddCtr()->show();
    prohibitSelChg = false;
}

void importStartScrn::importLoop()
{
    if (!gCurQuiz) {
        gShowMsg(true, QStringLiteral("There was an error importing the test."),
                 QStringLiteral("Please check the text then try again."));
        return;
    }
    // Text typed into the editor's question is stored first, so the import sees it
    // (and never fills a question the editor still shows as blank but is not).
    create2 *editor = m_editor && !m_editor->isClosing() ? m_editor.data() : nullptr;
    if (editor && editor->questionDirty)
        editor->setCurQuestion();
    if (!m_importer || m_quiz != gCurQuiz) {
        m_quiz = gCurQuiz;
        m_importer = std::make_unique<QuestionImporter>(m_quiz, gPrefs ? gPrefs->getSettings() : QStringList());
    }
    m_importer->curSelQType = curSelQType;
    m_importer->myEOL = myEOL;
    // The editor keeps showing its question until Finish; its current index must stay
    // the one it shows, or its next store would land on an imported question.
    const qint64 shown = m_quiz->curQNum;
    const bool ok = m_importer->importLoop(mainTA()->toPlainText());
    m_quiz->curQNum = m_quiz->getTotalQs() < 0 ? -1 : qBound<qint64>(0, shown, m_quiz->getTotalQs());
    if (!ok)
        return;
    m_imported = true;
    myImportAddCtr()->FinishUp();
}

void importStartScrn::finishImport()
{
    m_finished = true;
    // An editor that closed, or that now shows another quiz, is left as it is.
    create2 *editor = m_editor && !m_editor->isClosing() ? m_editor.data() : nullptr;
    if (editor && gCurQuiz && gCurQuiz == m_quiz)
        editor->FinishImportAndShow();
}

void importStartScrn::closed()
{
    if (m_imported && !m_finished)
        finishImport();
}

bool importStartScrn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mainTA()->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (drag->mimeData()->hasUrls()) {
                drag->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            if (drop->mimeData()->hasUrls()) {
                drop->acceptProposedAction();
                const QString path = droppedFile(drop->mimeData());
                if (!path.isEmpty())
                    mainTA_DropObject(path);
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return VendrelWindow::eventFilter(watched, event);
}

void importStartScrn::mainTA_DropObject(const QString &path)
{
    HndlOpeningFile(path);
}

void importStartScrn::myImportStartCtr_cancelSelected()
{
    close();
}

void importStartScrn::myImportStartCtr_openSelected()
{
    const QString path = Prompter::instance().openFile(
        QStringLiteral("Select an RTF or Text file"), QString(),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        FileTypes1::dialogFilter(FileTypes1::Rtf().Name + u';' + FileTypes1::Text().Name));
    if (!path.isEmpty())
        HndlOpeningFile(path);
}

void importStartScrn::myImportAddCtr_importClicked()
{
    importLoop();
}

void importStartScrn::myImportAddCtr_addInvisibles()
{
    mainTA()->setTextColor(Qt::black);
    myEOL.clear();
    const QString text = mainTA()->toPlainText();
    const QString eol = findLineEnd(text);
    myImportAddCtr()->lineEndsFound = !eol.isEmpty();
    if (eol.isEmpty()) {
        gShowMsg(true, QStringLiteral("Vendrel was unable to determine the line endings of your text."),
                 QStringLiteral("Try creating your text with another word editor."));
        return;
    }
    myEOL = eol;
    QString marked = text;
    marked.replace(eol, lineEndMark() + eol);
    setPlainText(marked);
}

void importStartScrn::setPlainText(const QString &text)
{
    mainTA()->setPlainText(text);
    // The area would keep the styles of a loaded RTF file at the insertion point.
    QTextCursor all(mainTA()->document());
    all.select(QTextCursor::Document);
    QTextCharFormat plain;
    plain.setForeground(Qt::black);
    all.setCharFormat(plain);
    all.setBlockFormat(QTextBlockFormat());
    mainTA()->setCurrentCharFormat(plain);
}

void importStartScrn::myImportAddCtr_removeInvisibles()
{
    QString text = mainTA()->toPlainText();
    text.remove(lineEndMark());
    setPlainText(text);
}

void importStartScrn::myImportAddCtr_typeSelected(quint8 row)
{
    curSelQType = row;
}

void importStartScrn::myImportAddCtr_finished()
{
    finishImport();
    close();
}
