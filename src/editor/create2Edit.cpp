// The quiz editor's commands on the text of the question on screen (find and
// replace, change case, special characters and macros, select all, speech), its
// explanation and web-address toggles, the style bar's routing, the media column
// and the hand-off to the printed document window.

#include "editor/create2.h"

#include "app/Globals.h"
#include "controls/Prev_NextCtr.h"
#include "controls/menus/CreateMenu.h"
#include "controls/newCnvBtn.h"
#include "controls/nwsCheckBox.h"
#include "editor/ParamsScrn2.h"
#include "editor/PictureScrn.h"
#include "model/dictHelper.h"
#include "model/findClass.h"
#include "model/vdrQuiz.h"
#include "panels/ExplCtr.h"
#include "panels/MatchCtr.h"
#include "panels/MatchInstrCtr.h"
#include "panels/MultCtr.h"
#include "panels/SurveyCtr.h"
#include "panels/addURLScrn.h"
#include "panels/mediaManager.h"
#include "panels/mediaPicture.h"
#include "platform/Prompter.h"
#include "platform/Resources.h"
#include "platform/Speaker.h"
#include "platform/widgets/Canvas.h"
#include "printing/printerRTFScrn.h"
#include "styles/MacroButton.h"
#include "styles/StyleCtr.h"
#include "styles/specCharPallet.h"

#include <QHash>
#include <QLabel>
#include <QTimer>

using namespace Globals;

namespace {
// A symbol of the media column, loaded once and kept for the run.
const QImage &mediaSymbol(const char *name)
{
    static QHash<QByteArray, QImage> kept;
    auto it = kept.find(name);
    if (it == kept.end())
        it = kept.insert(name, Resources::picture(QString::fromLatin1(name)));
    return *it;
}

bool editingIsChoiceKind(quint8 kind)
{
    return kind <= 1 || (kind >= 3 && kind <= 6);
}
} // namespace

void create2::connectEditing()
{
    // Explanation pane and web-address dialog.
    connect(ExplBtn(), &nwsCheckBox::MouseUp, this, &create2::ExplBtn_MouseUp);
    connect(ExplTab(), &ExplCtr::setExpl, this, &create2::ExplTab_setExpl);
    connect(ExplTab(), &ExplCtr::hndlDelete, this, &create2::ExplTab_hndlDelete);
    connect(ExplTab(), &ExplCtr::explCancelled, this, &create2::ExplTab_explCancelled);
    connect(urlBtn(), &nwsCheckBox::MouseUp, this, &create2::urlBtn_MouseUp);
    connect(pictBtn(), &nwsCheckBox::MouseUp, this, &create2::pictBtn_MouseUp);
    connect(paramBtn(), &newCnvBtn::MouseUp, this, &create2::paramBtn_MouseUp);

    // The style of a panel's selection shows on the style bar; the last report wins.
    connect(MultTab(), &MultCtr::setSelStyle, this, &create2::setSelStyle_toBar);
    connect(ExplTab(), &ExplCtr::setSelStyle, this, &create2::setSelStyle_toBar);
    connect(SurveyTab(), &SurveyCtr::setSelStyle, this, &create2::setSelStyle_toBar);
    connect(SurveyTab(), &SurveyCtr::makeStyleVisible, this, [this] { myStyleCtr()->setVisible(true); });
    connect(SurveyTab(), &SurveyCtr::hideStyleBar, this, [this] { myStyleCtr()->setVisible(false); });

    // The style bar's commands go to the visible pane.
    StyleCtr *bar = myStyleCtr();
    connect(bar, &StyleCtr::setBold, this,
            [this] { routeStyle(&ExplCtr::setSelBold, &MultCtr::setSelBold, &SurveyCtr::setSelBold); });
    connect(bar, &StyleCtr::setPlain, this,
            [this] { routeStyle(&ExplCtr::setSelPlain, &MultCtr::setSelPlain, &SurveyCtr::setSelPlain); });
    connect(bar, &StyleCtr::setItalic, this,
            [this] { routeStyle(&ExplCtr::setSelItalic, &MultCtr::setSelItalic, &SurveyCtr::setSelItalic); });
    connect(bar, &StyleCtr::setUline, this,
            [this] { routeStyle(&ExplCtr::setSelULine, &MultCtr::setSelULine, &SurveyCtr::setSelUline); });
    connect(bar, &StyleCtr::setColor, this, [this](const QColor &c) {
        routeStyle([c](ExplCtr *p) { p->setSelColor(c); }, [c](MultCtr *p) { p->setSelColor(c); },
                   [c](SurveyCtr *p) { p->setSelColor(c); });
    });
    connect(bar, &StyleCtr::setSize, this, [this](int size) {
        routeStyle([size](ExplCtr *p) { p->setSelSize(size); }, [size](MultCtr *p) { p->setSelSize(size); },
                   [size](SurveyCtr *p) { p->setSelSize(size); });
    });
    connect(bar, &StyleCtr::setFont, this, &create2::myStyleCtr_setFont);
    connect(bar, &StyleCtr::showSpec, this, &create2::myStyleCtr_showSpec);
    connect(bar, &StyleCtr::macroClicked, this, &create2::myStyleCtr_macroClicked);

    // The media column: one item at a time, paged with the number bar.
    connect(m_mediaMgr, &mediaManager::reportTotals, createPrevNext(), &Prev_NextCtr::setMyDisplay);
    connect(m_mediaMgr, &mediaManager::displayPic, this,
            [this](const mediaPicture &picture, bool, const QString &) { showMediaPicture(picture.image()); });
    connect(m_mediaMgr, &mediaManager::displayMovie, this, [this] { showMediaPicture(mediaSymbol("movie1")); });
    connect(m_mediaMgr, &mediaManager::displaySnd, this, [this] { showMediaPicture(mediaSymbol("listen2")); });
    connect(m_mediaMgr, &mediaManager::displayCancel, this, &create2::myMediaMgr_displayCancel);
    connect(createPrevNext(), &Prev_NextCtr::nextClicked, this, [this] { m_mediaMgr->incrementCount(false, false); });
    connect(createPrevNext(), &Prev_NextCtr::prevClicked, this, [this] { m_mediaMgr->decrementCount(false, false); });
}

void create2::AddEditingMenuHandlers()
{
    auto on = [this](const char16_t *name, std::function<void()> run) {
        m_menuBar->setHandler(name, [run = std::move(run)] {
            run();
            return true;
        });
    };
    on(u"EditFindNext", [this] {
        if (myFindStr.isEmpty())
            Prompter::instance().beep();
        else
            hndlFind(myFindStr, QString());
    });
    on(u"ChangeCaseUppercase", [this] { passChangeCase(0); });
    on(u"ChangeCaseLowercase", [this] { passChangeCase(1); });
    on(u"ChangeCaseTitlecase", [this] { passChangeCase(2); });
    on(u"EditSelectAll", [this] { hndlSelectAll(false); });
    on(u"EditSelectAllFields", [this] { hndlSelectAll(true); });
    on(u"EditLookUpWord", [this] { dictHelper::lookupWord(getSelectedText()); });
    on(u"ControlSpeakItem", [this] { doSpeak(); });
    on(u"FilePrint", [this] { hndlPrinting(); });
}

// ---- Find and replace --------------------------------------------------------------------

void create2::hndlFind(const QString &find, const QString &replace)
{
    if (!gCurQuiz)
        return;
    myFindStr = find;
    if (!gMyFind)
        gMyFind = std::make_shared<findClass>();
    // Keep the state alive across the walk: a find window made meanwhile replaces gMyFind.
    const std::shared_ptr<findClass> state = gMyFind;
    state->setShowMatch([self = QPointer<create2>(this)](const QString &s, const QString &r) {
        if (self)
            return self->chgQuesGlobalfind(s, r);
        return gCurQuiz ? gCurQuiz->curQNum : qint64(0);
    });
    vdrQuiz &quiz = *gCurQuiz;
    const quint8 kind = quiz.getType();
    bool found = false;
    if (editingIsChoiceKind(kind))
        found = MultTab()->findAString(find, replace);
    else if (kind == 2)
        found = MatchTab()->findAString(find, replace);
    else if (kind >= 7 && kind <= 9)
        found = SurveyTab()->findAString(find, replace);
    if (found) {
        raise();
        activateWindow();
        update();
        return;
    }
    const qint64 here = quiz.curQNum;
    if (questionDirty) {
        setCurQuestion();
        questionDirty = false;
        quiz.curQNum = here;
    }
    if (kind == 2)
        quiz.incMatchCount(false);
    const qint64 shownBefore = m_globalShown;
    state->searchMgr();
    // No other question was shown: the editor still shows this one (a whole match
    // group from its first item), so its next store must start there again.
    if (m_globalShown == shownBefore && gCurQuiz && gCurQuiz.get() == &quiz)
        quiz.curQNum = here;
}

qint64 create2::chgQuesGlobalfind(const QString &find, const QString &replace)
{
    ++m_globalShown;
    initSettings(false);
    displayNextQuestion();
    hndlFind(find, replace);
    return gCurQuiz ? gCurQuiz->curQNum : 0;
}

void create2::hndlReplaceAllDone()
{
    if (!gCurQuiz)
        return;
    getCurrentQ();
    setDirtys();
}

// ---- Case, characters, selection -----------------------------------------------------------

void create2::passChangeCase(quint8 how)
{
    if (!gCurQuiz)
        return;
    const quint8 kind = gCurQuiz->getType();
    if (editingIsChoiceKind(kind))
        MultTab()->hndlChangeCase(how);
    else if (kind == 2)
        MatchTab()->hndlChangeCase(how);
    else if (kind >= 7 && kind <= 9)
        SurveyTab()->hndlChangeCase(how);
    else
        return;
    // The panes change the text without reporting it; unmarked, the change would
    // never be stored.
    setDirtys();
}

void create2::insertSpecChar(const QString &text)
{
    if (createIsSetClick) {
        myStyleCtr()->addMacro(text.isEmpty() ? QStringLiteral("X") : text);
        createIsSetClick = false;
        if (specWin && specWin->isVisible())
            specWin->close();
        return;
    }
    if (MultTab()->isVisibleTo(this))
        MultTab()->insertChar(text);
    else if (ExplTab()->isVisibleTo(this))
        ExplTab()->insertChar(text);
    else if (MatchTab()->isVisibleTo(this))
        MatchTab()->insertChar(text);
    else
        return;
    // An inserted text is the author's change, stored with the question.
    setDirtys();
}

void create2::SetSpecClosed()
{
    if (specWin)
        specWin->setVisible(false);
}

void create2::hndlSelectAll(bool allFields)
{
    if (ExplTab()->isVisibleTo(this))
        ExplTab()->setSelectAll();
    else if (MultTab()->isVisibleTo(this))
        MultTab()->setSelectAll(allFields);
    else if (SurveyTab()->isVisibleTo(this))
        SurveyTab()->setSelectAll();
}

QString create2::getSelectedText() const
{
    if (MultTab()->isVisibleTo(this))
        return MultTab()->getSelection();
    if (ExplTab()->isVisibleTo(this))
        return ExplTab()->getSelection();
    if (SurveyTab()->isVisibleTo(this))
        return SurveyTab()->getSelection();
    if (MatchTab()->isVisibleTo(this))
        return MatchTab()->getSelection();
    return QString();
}

void create2::doSpeak()
{
    if (!gCurQuiz)
        return;
    vdrQuiz &quiz = *gCurQuiz;
    // The panes number what they speak from the take position.
    quiz.setTakeNumToCreateNum();
    const quint8 kind = quiz.getType();
    if (editingIsChoiceKind(kind))
        MultTab()->doSpeakQues();
    else if (kind == 2)
        MatchTab()->doSpeakAnswers(quiz.curQNum + 1);
    else if (kind >= 7 && kind <= 9)
        SurveyTab()->doSpeakQuestion();
    else
        return;
    m_itemSpeaking = true;
}

void create2::endItemSpeech()
{
    if (!m_itemSpeaking)
        return;
    m_itemSpeaking = false;
    // A teacher who listens rather than reads would hear a question no longer shown.
    if (Speaker::instance().isSpeaking())
        Speaker::instance().stop();
}

// ---- Explanation and web address ---------------------------------------------------------

void create2::ExplBtn_MouseUp()
{
    if (!gCurQuiz)
        return;
    setDirtys();
    MultTab()->setVisible(false);
    MatchTab()->setVisible(false);
    SurveyTab()->setVisible(false);
    ExplTab()->setVisible(true);
    ExplTab()->scrnSetup(false);
    if (gCurQuiz->getType() == 2) {
        myMatchInstr()->setVisible(false);
        myStyleCtr()->setVisible(true);
    }
}

void create2::ExplTab_setExpl()
{
    ExplTab()->setVisible(false);
    ExplBtn()->value = true;
    ExplBtn()->repaint();
    if (gCurQuiz)
        setTabVisibility(gCurQuiz->getType());
}

void create2::ExplTab_hndlDelete()
{
    ExplTab()->setVisible(false);
    ExplBtn()->value = false;
    ExplBtn()->repaint();
    if (!gCurQuiz)
        return;
    gCurQuiz->setExplData(QString());
    setTabVisibility(gCurQuiz->getType());
}

void create2::ExplTab_explCancelled()
{
    // Nothing stored changed: the box shows again whether the question has an explanation.
    ExplTab()->setVisible(false);
    ExplBtn()->value = gCurQuiz && !gCurQuiz->getExplData().isEmpty();
    ExplBtn()->repaint();
    if (gCurQuiz)
        setTabVisibility(gCurQuiz->getType());
}

void create2::keepOpenExplanation()
{
    // Left open, the pane would show this question's explanation over the next
    // question and its "Add" would store it there.
    if (ExplTab()->isVisibleTo(this))
        Q_EMIT ExplTab()->ActionBtn()->MouseUp(0, 0);
}

void create2::pictBtn_MouseUp()
{
    // The media window sets the box's tick itself (through myShowMedia) when it closes.
    setDirtys();
    PictureScrn::editMedia(this);
}

void create2::paramBtn_MouseUp()
{
    // A question that fails its entry check keeps the author on it; nothing opens.
    if (!updateQuesBeforeParams())
        return;
    ParamsScrn2::showMe(this, [this] { callSaveTimer()->start(); });
}

void create2::urlBtn_MouseUp()
{
    setDirtys();
    addURLScrn *dialog = addURLScrn::instance(this);
    connect(dialog, &addURLScrn::updateURLBtn, this, &create2::setURLBtn, Qt::UniqueConnection);
    dialog->open();
}

// ---- Style bar -----------------------------------------------------------------------------

void create2::setSelStyle_toBar(const QString &font, bool bold, bool italic, bool underline, const QVariant &colour,
                                qint64 size)
{
    myStyleCtr()->setStyleCtrls(font, bold, italic, underline, colour, int(size));
}

void create2::routeStyle(const std::function<void(ExplCtr *)> &expl, const std::function<void(MultCtr *)> &mult,
                         const std::function<void(SurveyCtr *)> &survey)
{
    if (ExplTab()->isVisibleTo(this))
        expl(ExplTab());
    else if (MultTab()->isVisibleTo(this))
        mult(MultTab());
    else if (SurveyTab()->isVisibleTo(this))
        survey(SurveyTab());
    setDirtys();
}

void create2::myStyleCtr_setFont(const QString &font)
{
    routeStyle([&font](ExplCtr *p) { p->setSelFont(font); }, [&font](MultCtr *p) { p->setSelFont(font); },
               [&font](SurveyCtr *p) { p->setSelFont(font); });
    if (specWin && specWin->isVisible())
        gShowMsg(false,
                 QStringLiteral("To see the font changes reflected in the Special Characters Pallet, please close "
                                "that window and re-open it."),
                 QString());
}

void create2::myStyleCtr_showSpec(bool forMacro)
{
    createIsSetClick = forMacro;
    openSpecPalette();
}

void create2::openSpecPalette()
{
    // Each request opens a palette of its own; the editor follows the newest. Kept
    // (hidden) when closed, so the reference stays valid until the editor goes.
    auto *palette = new specCharPallet(this);
    connect(palette, &specCharPallet::insertSpecChar, this, &create2::insertSpecChar);
    connect(palette, &specCharPallet::SetSpecClosed, this, [this, palette] {
        if (specWin == palette)
            SetSpecClosed();
    });
    specWin = palette;
    palette->show();
}

void create2::myStyleCtr_macroClicked(int index)
{
    if (MacroButton *b = myStyleCtr()->macroBtn(index))
        insertSpecChar(b->text());
}

// ---- Media column --------------------------------------------------------------------------

void create2::showMediaPicture(const QImage &picture)
{
    mediaNmDisplay()->setText(m_mediaMgr->getMediaName());
    defaultMediaPic = picture;
    seePict()->update();
}

void create2::myMediaMgr_displayCancel()
{
    mediaNmDisplay()->setText(QStringLiteral("File Not Found!"));
    defaultMediaPic = mediaSymbol("noPict");
    seePict()->update();
}

// ---- Printing ------------------------------------------------------------------------------

void create2::hndlPrinting()
{
    if (!gCurQuiz)
        return;
    try {
        if (!verifyCurQ())
            return;
        // What is printed is what is on screen.
        const qint64 here = gCurQuiz->curQNum;
        if (questionDirty) {
            setCurQuestion();
            questionDirty = false;
        }
        gCurQuiz->curQNum = here;
        holdCurQuesNum = here;
        QTimer::singleShot(300, this, &create2::showPrintScrn);
    } catch (const std::exception &) {
        gShowMsg(true, QStringLiteral("There was an error loading the quiz."),
                 QStringLiteral("Please select 'Quiz Parameters' and check the settings."));
    }
}

void create2::showPrintScrn()
{
    printerRTFScrn *w = gCurQuiz ? printerRTFScrn::openOn(gCurQuiz, filteredViewList, this) : nullptr;
    if (!w) {
        gShowMsg(true, QStringLiteral("There was an error when attempting to print"),
                 QStringLiteral("Please close and try again."));
        printFinished();
        return;
    }
    // The document window moves the current question while it reads the quiz; it
    // goes with the editor too, so the index kept is captured, not the editor.
    connect(w, &QObject::destroyed, [hold = holdCurQuesNum] {
        if (gCurQuiz)
            gCurQuiz->curQNum = hold;
    });
}

void create2::printFinished()
{
    if (gCurQuiz)
        gCurQuiz->curQNum = holdCurQuesNum;
}
