/*
 * Shows the server's catalogue of sample quizzes and downloads the files of the chosen one, one
 * after another. Opening the window requests the catalogue, whose names, descriptions and
 * components are matched by row index. In a run, downloadLoop finds the next component,
 * downloadComps checks it and starts the transfer, Downloader_Finished deals with the result, and
 * componentDone moves dataClassPosPtr on and starts the timer that leads back to downloadLoop.
 * m_running is true only during a run; downloadFailed and closed clear it, which makes late
 * callbacks return early.
 */
#include "exchange/SampleDLScrn.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/newCnvBtn.h"
#include "countdown/CountdownPictures.h"
#include "exchange/SampleCatalogue.h"
#include "model/vdrQuiz.h"
#include "platform/FileModes.h"
#include "platform/Prompter.h"
#include "platform/SoundCues.h"
#include "platform/http/HttpClient.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QSaveFile>
#include <QShortcut>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

using namespace Globals;

namespace {
// Becomes null again when the window is destroyed.
QPointer<SampleDLScrn> g_sampleDLScrn;

const QString kCataloguePath = QStringLiteral("/Vendrel_Samples/samplesIndex.xml");
const QString kSetsFolder = QStringLiteral("VDR_Category Sets");
const QString kDownloadError = QStringLiteral("A downloading error occurred.  ");
const QString kPickOne = QStringLiteral("Click to select a quiz");
// The largest catalogue the window takes in memory.
constexpr qint64 kLargestCatalogue = 1 << 20;

QTextEdit *makeTextArea(QWidget *parent)
{
    auto *t = new QTextEdit(parent);
    t->setReadOnly(true);
    t->setAcceptRichText(false);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return t;
}

QLabel *makeNotice(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// What a failed request's reply says, in the program's words.
QString whyFailed(const HttpResult &r)
{
    // A refused redirect is reported in the same words as any other refused request.
    if (r.error == HttpResult::RedirectRefused)
        return HttpResult{HttpResult::Refused}.describe();
    return r.describe();
}
} // namespace

SampleDLScrn *SampleDLScrn::instance()
{
    return oneAtATime(g_sampleDLScrn, [] { return new SampleDLScrn; });
}

void SampleDLScrn::showSamples()
{
    SampleDLScrn *w = instance();
    w->show();
    w->raise();
    w->activateWindow();
}

// The clients and the timer are children of the window and are destroyed with it. With two
// clients, the catalogue's text limit and the file limit set for each download stay apart.
SampleDLScrn::SampleDLScrn()
    : VendrelWindow("SampleDLScrn", Frame{Kind::Document, QStringLiteral("Sample Quizzes"), QSize(720, 460)}),
      m_getXMLFile(new HttpClient(this)), m_downloader(new HttpClient(this)), m_delayDLTimer(new QTimer(this))
{
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);
    buildControls({
        {"IntroTxt", makeTextArea, QRect(52, 7, 622, 60)},
        {"listInstrLbl", make<QLabel>(), QRect(52, 80, 220, 22), Lock::TopLeft,
         QStringLiteral("Available Sample Quizzes")},
        {"CDCNotice", make<QLabel>(), QRect(20, 96, 310, 20), Lock::TopLeft,
         QStringLiteral("Those ending in CDC are great for Countdown Challenge"), 10},
        {"quizList", make<QListWidget>(), QRect(52, 116, 220, 200)},
        {"descInstrLbl", make<QLabel>(), QRect(346, 80, 220, 22), Lock::TopLeft, QStringLiteral("Description")},
        {"descFld", makeTextArea, QRect(346, 116, 328, 141)},
        {"downloadBtn", make<newCnvBtn>(), QRect(346, 287, 120, 29), Lock::TopLeft, QString(), 0, false, false},
        {"DownloadProgress", make<QProgressBar>(), QRect(110, 336, 500, 20)},
        {"noticeFld", makeNotice, QRect(52, 361, 622, 44), Lock::TopLeft, kPickOne},
        {"closeBtn", make<newCnvBtn>(), QRect(554, 410, 120, 29)},
    });

    IntroTxt()->setPlainText(QStringLiteral(
        "Via our web site, Norwend Software offers several sample tests for our users. Users are free to employ "
        "these tests as they see fit. Take them to test your knowledge or use them as templates for your own "
        "tests. If you have a test you would like to share with the Vendrel community, send us a note via our web "
        "site."));
    QPalette intro = IntroTxt()->palette();
    intro.setColor(QPalette::Base, QColor(203, 232, 250));
    IntroTxt()->setPalette(intro);
    QPalette white = descFld()->palette();
    white.setColor(QPalette::Base, Qt::white);
    descFld()->setPalette(white);
    for (QLabel *l : {listInstrLbl(), descInstrLbl()}) {
        QPalette blue = l->palette();
        blue.setColor(QPalette::WindowText, QColor(65, 117, 189));
        l->setPalette(blue);
    }
    // The list's heading keeps to the top of its place, clear of the note below it.
    listInstrLbl()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Catalogue text is the server's, never markup of ours.
    for (QLabel *l : {listInstrLbl(), CDCNotice(), descInstrLbl(), noticeFld()})
        l->setTextFormat(Qt::PlainText);
    quizList()->setSelectionMode(QAbstractItemView::SingleSelection);
    quizList()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The bar counts in percent, as Downloader_ReceiveProgress computes it.
    DownloadProgress()->setRange(0, 100);
    DownloadProgress()->setValue(0);
    DownloadProgress()->setTextVisible(false);
    downloadBtn()->setCaption(QStringLiteral("Download"), false, 0, false);
    closeBtn()->setCaption(QStringLiteral("Close"), true, 0, false);

    // Each start brings one call of downloadLoop. The pause of 500 ms leaves a component's closing
    // notice readable before the next one replaces it.
    m_delayDLTimer->setSingleShot(true);
    m_delayDLTimer->setInterval(500);
    // The limit, 1 << 20, is 1,048,576 bytes.
    m_getXMLFile->setMaxTextBytes(kLargestCatalogue);

    connect(quizList(), &QListWidget::itemSelectionChanged, this, &SampleDLScrn::quizList_Change);
    connect(downloadBtn(), &newCnvBtn::MouseUp, this, &SampleDLScrn::downloadBtn_MouseUp);
    connect(closeBtn(), &newCnvBtn::MouseUp, this, &SampleDLScrn::closeBtn_MouseUp);
    connect(m_delayDLTimer, &QTimer::timeout, this, &SampleDLScrn::delayDLTimer_Action);
    // Return and Enter close the window wherever the focus is, even while a run goes on.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *s = new QShortcut(QKeySequence(key), this);
        connect(s, &QShortcut::activated, this, &QWidget::close);
    }
    // Comes last, because the reply's handler fills the list and the notice set up above.
    Event_Open();
}

// Defined here, where QTemporaryDir is a complete type, as the unique_ptr to the staging folder
// needs in order to delete it.
SampleDLScrn::~SampleDLScrn() = default;

// ---- Controls ------------------------------------------------------------------------

QTextEdit *SampleDLScrn::IntroTxt() const
{
    // The name must be the one given to buildControls; this holds for the accessors below too.
    return control<QTextEdit>(QStringLiteral("IntroTxt"));
}
QLabel *SampleDLScrn::listInstrLbl() const
{
    return control<QLabel>(QStringLiteral("listInstrLbl"));
}
QLabel *SampleDLScrn::CDCNotice() const
{
    return control<QLabel>(QStringLiteral("CDCNotice"));
}
QListWidget *SampleDLScrn::quizList() const
{
    return control<QListWidget>(QStringLiteral("quizList"));
}
QLabel *SampleDLScrn::descInstrLbl() const
{
    return control<QLabel>(QStringLiteral("descInstrLbl"));
}
QTextEdit *SampleDLScrn::descFld() const
{
    return control<QTextEdit>(QStringLiteral("descFld"));
}
newCnvBtn *SampleDLScrn::downloadBtn() const
{
    return control<newCnvBtn>(QStringLiteral("downloadBtn"));
}
QProgressBar *SampleDLScrn::DownloadProgress() const
{
    return control<QProgressBar>(QStringLiteral("DownloadProgress"));
}
QLabel *SampleDLScrn::noticeFld() const
{
    return control<QLabel>(QStringLiteral("noticeFld"));
}
newCnvBtn *SampleDLScrn::closeBtn() const
{
    return control<newCnvBtn>(QStringLiteral("closeBtn"));
}

bool SampleDLScrn::isDownloading() const
{
    return m_running;
}

// ---- The catalogue -------------------------------------------------------------------

void SampleDLScrn::Event_Open()
{
    // The request is remembered so that closed() can cancel it.
    m_catalogueRequest = m_getXMLFile->get(QUrl(kCataloguePath));
    connect(m_catalogueRequest, &HttpRequest::finished, this, &SampleDLScrn::getXMLFile_Finished);
}

void SampleDLScrn::getXMLFile_Finished(const HttpResult &result)
{
    // The request is over whichever branch follows, so closed() must not find it and cancel it.
    m_catalogueRequest = nullptr;
    // closed() cancels the request when the window goes away, so there is nothing to tell the
    // user.
    if (result.error == HttpResult::Cancelled)
        return;
    if (result.error == HttpResult::HttpStatus && result.status == 404) {
        // The window may be destroyed while the alert is up. The pointer is then null, and no
        // member is touched afterwards.
        const QPointer<SampleDLScrn> self(this);
        Prompter::instance().alert(QStringLiteral("That file was not found"));
        // The message may have come up over the window the user came from, which the
        // window manager then puts back in front; this window stays open, so it comes first.
        if (self && isVisible()) {
            raise();
            activateWindow();
        }
        return;
    }
    if (!result.ok()) {
        setNotice(QStringLiteral("An error occurred ") + whyFailed(result));
        return;
    }
    // A body that is not UTF-8 text is no catalogue of ours; nothing is read from it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // In stateless mode a character cut off at the end of the body counts as an error instead of
    // being held back for a next call.
    const QString text = utf8(result.body);
    // A zero byte is valid UTF-8, so the decoder does not object to it and it has to be looked for
    // separately.
    if (utf8.hasError() || result.body.contains('\0')) {
        setNotice(QStringLiteral("An error occurred ") + QStringLiteral("The catalogue is not text."));
        return;
    }
    acquireXMLData(text);
}

void SampleDLScrn::acquireXMLData(const QString &text)
{
    const SampleCatalogue cat = SampleCatalogue::read(text);
    if (!cat.error.isEmpty()) {
        setNotice(cat.error);
        return;
    }
    // Each description is kept at the index of its row; rows are never sorted.
    quizList()->addItems(cat.names);
    // Row n, description n and appID n belong together only because the list starts empty and the
    // catalogue is requested once. A second catalogue added here would count its appIDs from 0
    // again and point at the first one's rows.
    descList += cat.descs;
    myXMLComp += cat.comps;
}

void SampleDLScrn::quizList_Change()
{
    const QList<QListWidgetItem *> selected = quizList()->selectedItems();
    // With no row selected there is nothing to download, so the button is hidden and the notice
    // goes back to the opening hint.
    if (selected.isEmpty()) {
        descFld()->clear();
        downloadBtn()->setVisible(false);
        setNotice(kPickOne);
        return;
    }
    const int row = quizList()->row(selected.first());
    // value() gives an empty text if the row has no description.
    descFld()->setPlainText(descList.value(row));
    downloadBtn()->setVisible(true);
    setNotice(QStringLiteral("Click the 'Download Button' to acquire this sample test."));
}

// ---- Closing and painting ------------------------------------------------------------

void SampleDLScrn::closeBtn_MouseUp()
{
    closeBtn()->hndlMouseUp();
    close();
}

void SampleDLScrn::closed()
{
    // A run still going is dropped with the window: a transfer in flight leaves
    // no file, and no later component is asked for.
    m_delayDLTimer->stop();
    // Cleared before the cancel, so a finished signal that follows from it ends in
    // Downloader_Finished without a notice or a next component.
    m_running = false;
    if (m_request)
        m_request->cancel();
    // Deletes the temporary folder with whatever it holds, after the transfer writing into it has
    // been cancelled.
    m_staging.reset();
    if (m_catalogueRequest)
        m_catalogueRequest->cancel();
}

void SampleDLScrn::paintContent(QPainter &g)
{
    // The countdown results' background, stretched over the whole content area.
    const QImage &bkg = CountdownPictures::picture(QStringLiteral("CDCResults_Bkg"));
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(content()->rect(), bkg, bkg.rect());
}

// ---- The download run ----------------------------------------------------------------

void SampleDLScrn::downloadBtn_MouseUp()
{
    downloadBtn()->hndlMouseUp();
    const QList<QListWidgetItem *> selected = quizList()->selectedItems();
    if (m_running || selected.isEmpty())
        return;
    // Fixed for the whole run: selecting another row meanwhile does not bring that entry's files
    // into it.
    selAppID = quizList()->row(selected.first());
    // The components of all entries share one list, so each run searches it from the start.
    dataClassPosPtr = 0;
    m_running = true;
    // Stays disabled until the run ends, in downloadLoop or in downloadFailed.
    downloadBtn()->setEnabled(false);
    downloadLoop();
}

// Starts at most one component a call and leaves the rest to the timer. With appIDs 0, 0, 1, 1 and
// selAppID 1, the first call skips to index 2 and starts it; componentDone moves the position to 3
// for the second call; the third finds position 4, the end of the list, and closes the run.
void SampleDLScrn::downloadLoop()
{
    while (dataClassPosPtr < myXMLComp.size()) {
        const xmlComponents &comp = myXMLComp[dataClassPosPtr];
        if (comp.appID != selAppID) {
            ++dataClassPosPtr; // another entry's component
            continue;
        }
        if (!downloadComps(comp))
            return;
        // Fetching, or passed over with the teacher's leave: the run goes on later.
        return;
    }
    m_running = false;
    setNotice(QStringLiteral("The quiz requested is now available for selection from the Quizzes list"));
    // Without preferences the sound is played.
    if (!gPrefs || !gPrefs->prMuteSound) {
        CountdownPictures::registerSounds(); // "Ding" is one of the countdown's sounds
        SoundCues::play(QStringLiteral("Ding"));
    }
    downloadBtn()->setEnabled(true);
    // A change of selection shows the button again.
    downloadBtn()->setVisible(false);
}

// Checks the kind, the name, the folder and the address in turn, then asks before replacing a
// file, and only then starts the transfer. True means the component is being fetched or was passed
// over; false means the run has ended, through downloadFailed or because the window closed.
bool SampleDLScrn::downloadComps(const xmlComponents &comp)
{
    // 0 is the quiz, 1 a media file, 2 a category set. The number picks the default folder and
    // later decides the staging, the size limit and the permissions.
    int kind = -1;
    QString name;
    if (comp.type.compare(QLatin1String("App"), Qt::CaseInsensitive) == 0) {
        kind = 0;
        // The quiz is saved under its name in the list, not the one in its address: the row
        // "Cells" becomes "Cells.vdr2".
        name = quizList()->item(selAppID)->text() + QStringLiteral(".vdr2");
    } else if (comp.type.compare(QLatin1String("Media"), Qt::CaseInsensitive) == 0) {
        kind = 1;
        // Escapes must be decoded before the name is checked: "map%201.png" becomes "map 1.png",
        // while "..%2Fa.txt" becomes "../a.txt" and is then refused for its slash.
        name = QUrl::fromPercentEncoding(SampleCatalogue::getFileName(comp.url).toUtf8());
    } else if (comp.type.compare(QLatin1String("Cat"), Qt::CaseInsensitive) == 0) {
        kind = 2;
        name = QUrl::fromPercentEncoding(SampleCatalogue::getFileName(comp.url).toUtf8());
    }
    if (kind < 0) {
        downloadFailed(QStringLiteral("The catalogue gives a file of an unknown kind (\"%1\").").arg(comp.type));
        return false;
    }
    // The name comes from the catalogue and is about to be joined to a folder path, so it must not
    // lead into another folder.
    if (!SampleCatalogue::isPlainFileName(name)) {
        downloadFailed(QStringLiteral("\"%1\" is not a plain file name, so it was not fetched.").arg(name));
        return false;
    }
    // Without preferences the folder stays empty, which ends the run at the folder check below.
    QString folder = gPrefs ? gPrefs->getDefaultLocations(kind) : QString();
    if (kind == 2 && !folder.isEmpty()) {
        // Inside the private data folder, the sets are the user's alone.
        folder = QDir(folder).filePath(kSetsFolder);
        // The owner's execute permission is needed to reach files inside a folder. A failed mkdir
        // is not reported here, as the next check finds the folder missing.
        if (!QFileInfo(folder).isDir())
            QDir().mkdir(folder, FileModes::kPrivate | QFileDevice::ExeOwner);
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        downloadFailed(QStringLiteral("The folder for \"%1\" is missing.").arg(name));
        return false;
    }
    const QUrl url(comp.url);
    // A relative address is refused, not completed with the server's name.
    if (!url.isValid() || url.isRelative() || !m_downloader->isAllowed(url)) {
        downloadFailed(QStringLiteral("The address is not on the program's web server, so it was not fetched."));
        return false;
    }
    const QString path = QDir(folder).filePath(name);
    const QFileInfo existing(path);
    // A file cannot take the place of a folder, so this is settled before the question about
    // replacing.
    if (existing.isDir()) {
        downloadFailed(QStringLiteral("A folder named \"%1\" is in the way.").arg(name));
        return false;
    }
    if (existing.exists()) {
        Prompter::Question q;
        q.message = QStringLiteral("\"%1\" is already in the %2 folder.").arg(name, QFileInfo(folder).fileName());
        q.explanation = QStringLiteral("Do you want to replace it with the sample's file?");
        q.action = QStringLiteral("Replace");
        q.cancel = QStringLiteral("Keep");
        q.caution = true;
        q.escape = Prompter::Cancel;
        // The window can be closed, and even destroyed, while the question waits for its answer.
        const QPointer<SampleDLScrn> self(this);
        const Prompter::Answer answer = Prompter::instance().ask(q);
        // self is tested first, because m_running is a member and may be read only while the
        // window exists.
        if (!self || !m_running)
            return false; // the window closed while the question was up
        if (answer != Prompter::Action) {
            // The teacher keeps the file there: this component is done without fetching.
            componentDone(QStringLiteral("Kept the existing ") + name);
            return true;
        }
    }

    // Kept for Downloader_Finished and keepQuizFile, which run after this call has returned.
    m_fileName = name;
    m_filePath = path;
    m_fetchingQuiz = kind == 0;
    // Every file streams to disk and is committed only when whole, so a reply holds no
    // more than a few megabytes in memory. The quiz file is read by the quiz reader before
    // it reaches its folder: it arrives in a private folder of its own first.
    QString into = path;
    // Only the quiz is diverted: into becomes a path in the temporary folder, while m_filePath
    // still names the final place.
    if (m_fetchingQuiz) {
        m_staging = std::make_unique<QTemporaryDir>();
        if (!m_staging->isValid()) {
            downloadFailed(QStringLiteral("The quiz could not be saved: ") + m_staging->errorString());
            return false;
        }
        into = m_staging->filePath(name);
    }
    // Quizzes and category sets are small; media may be large, up to the media ceiling.
    m_downloader->setMaxFileBytes(kind == 1 ? HttpRequest::kMediaCeiling : HttpRequest::kQuizCeiling);
    // Category sets are given private permissions, like the folder made for them above.
    m_request = m_downloader->download(url, into, kind == 2 ? FileModes::kPrivate : QFileDevice::Permissions());
    connect(m_request, &HttpRequest::progress, this, &SampleDLScrn::Downloader_ReceiveProgress);
    connect(m_request, &HttpRequest::finished, this, &SampleDLScrn::Downloader_Finished);
    setNotice(QStringLiteral("Downloading ") + name);
    return true;
}

void SampleDLScrn::Downloader_ReceiveProgress(qint64 received, qint64 total)
{
    // Without a size from the server the bar stays where it is.
    if (total <= 0)
        return;
    // 300 of 1200 bytes gives 300 * 100 / 1200 = 25. The bounds keep the value between 0 and 100
    // even if more arrives than was announced.
    DownloadProgress()->setValue(int(qBound(qint64(0), received * 100 / total, qint64(100))));
}

void SampleDLScrn::Downloader_Finished(const HttpResult &result)
{
    // Cleared on every outcome, so closed() does not cancel a request that is already over.
    m_request = nullptr;
    if (result.error == HttpResult::Cancelled || !m_running)
        return;
    if (!result.ok()) {
        downloadFailed(whyFailed(result));
        return;
    }
    if (m_fetchingQuiz) {
        // Taking the folder over into a local deletes it on each way out of this block, whether
        // the quiz is kept or not.
        const std::unique_ptr<QTemporaryDir> staging = std::move(m_staging);
        // Declared after staging and so destroyed before it: the file is closed by the time its
        // folder is removed.
        QFile staged(staging->filePath(m_fileName));
        if (!staged.open(QIODevice::ReadOnly)) {
            downloadFailed(QStringLiteral("The quiz could not be saved: ") + staged.errorString());
            return;
        }
        // keepQuizFile has already reported the failure and ended the run.
        if (!keepQuizFile(staged.readAll()))
            return;
    }
    // Media and category sets were downloaded straight to their final path, so nothing is left to
    // move.
    componentDone(QStringLiteral("Download Complete"));
}

bool SampleDLScrn::keepQuizFile(const QByteArray &bytes)
{
    // Only what the quiz reader reads whole is kept; a missing category set is
    // no fault here, as it usually comes after the quiz.
    vdrQuiz check(m_fileName);
    const quint8 code = check.readFromData(bytes, m_fileName, false);
    // An empty body is refused whatever code the reader returns.
    if (bytes.isEmpty() || (code != vdrQuiz::ReadOk && code != vdrQuiz::CategorySetMissing)) {
        downloadFailed(QStringLiteral("The file received is not a Vendrel quiz, so it was not kept."));
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves an existing quiz as it was.
    QSaveFile out(m_filePath);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        downloadFailed(QStringLiteral("The quiz could not be saved: ") + out.errorString());
        return false;
    }
    return true;
}

void SampleDLScrn::componentDone(const QString &notice)
{
    // The bar is filled for a file that was kept as well, and when the server gave no size.
    DownloadProgress()->setValue(DownloadProgress()->maximum());
    setNotice(notice);
    // Must move on before the next downloadLoop, which would otherwise take the same component
    // again.
    ++dataClassPosPtr;
    m_delayDLTimer->start();
}

void SampleDLScrn::delayDLTimer_Action()
{
    if (m_running)
        downloadLoop();
}

void SampleDLScrn::setNotice(const QString &text)
{
    // Listeners to noticeShown receive the same text as the label.
    noticeFld()->setText(text);
    Q_EMIT noticeShown(text);
}

// Ends the run but leaves the files already stored in place. The button works again, and a new
// click starts from the entry's first component, so those files then bring up the question about
// replacing.
void SampleDLScrn::downloadFailed(const QString &why)
{
    m_running = false;
    m_delayDLTimer->stop();
    // A quiz still in its temporary folder is discarded with it; after a finished transfer
    // Downloader_Finished has already taken the folder over, and this does nothing.
    m_staging.reset();
    setNotice(kDownloadError + why);
    downloadBtn()->setEnabled(true);
}
