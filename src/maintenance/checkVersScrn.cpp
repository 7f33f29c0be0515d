/*
 * Announces a newer program version and downloads its installer when the user asks for it. The
 * constructor reads the update lines once: the version and improvements go to the controls, the
 * address and checksum to DLurl and DLsha256, which decide whether Download is enabled. A click
 * then runs downloadBtn_Action() and Download(), and the transfer's signals lead to the progress
 * and completion handlers. m_request is set while a transfer runs and blocks a second one.
 * m_tempPath and m_targetPath carry both ends of the final copy to the completion handler, which
 * checks the file before it copies it.
 */
#include "maintenance/checkVersScrn.h"
#include "app/App.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "platform/Fonts.h"
#include "platform/Prompter.h"
#include "platform/http/HttpClient.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/VersionCheck.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Globals;

namespace {
const QColor kCream(0xF7, 0xF1, 0xD6);

// A version times ten as the program shows it: "0000.0".
QString versionText(quint16 v)
{
    // The whole part is padded with zeros to four digits and the last decimal digit follows the
    // point: 123 gives 123 / 10 = 12 and 123 % 10 = 3, so "0012.3".
    return QStringLiteral("%1.%2").arg(v / 10, 4, 10, QLatin1Char('0')).arg(v % 10);
}

// A file name taken from the server's address is one plain name: no folders,
// nothing hidden, no control characters.
bool isSafeFileName(const QString &name)
{
    // The dot test also turns away "." and "..", which name folders. An address that ends in a
    // slash has an empty file name and fails here as well.
    if (name.isEmpty() || name.startsWith(u'.'))
        return false;
    // Both kinds of slash are refused whatever the platform, because the name is later joined to
    // two folders with filePath() and must stay a single path part.
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    return true;
}

// The SHA-256 of the file at path in lower-case hex; empty when it cannot be read.
QString sha256Of(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData() reads the open file piece by piece, so a large installer is not loaded whole. It
    // returns false when reading fails; the empty result then cannot equal the 64 digits in
    // DLsha256, so an unreadable file counts as a mismatch.
    if (!hash.addData(&f))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

// Copies the file at from to the file at to through a QSaveFile: an older file
// there stays whole unless the copy is complete. Returns the failure's words, or empty.
QString saveCopy(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    // The copy goes in pieces of 1 << 20 bytes (1 MiB), so memory use does not grow with the
    // installer. A file of 2.5 MiB takes three reads with data, and a fourth, empty one ends the
    // loop.
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return out.errorString();
        }
    }
    // read() gives an empty array at the end of the file and on an error alike, so the error state
    // tells whether the loop saw the whole file. Without this test a cut-off copy would be
    // committed.
    if (in.error() != QFile::NoError) {
        out.cancelWriting();
        return in.errorString();
    }
    // Only commit() puts the new file under its final name, and it can still fail at that point,
    // so its result counts as part of the copy.
    if (!out.commit())
        return out.errorString();
    return QString();
}

// An auto-default button becomes the default one when it gets the focus. Switching that off leaves
// the default with CloseBtn, where the constructor puts it.
QPushButton *makeButton(QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setAutoDefault(false);
    return b;
}
} // namespace

checkVersScrn::checkVersScrn(const QStringList &lines)
    : VendrelWindow("checkVersScrn", Frame{Kind::Document, QStringLiteral("Check Version"), QSize(442, 420),
                                           QSize(64, 64), QSize(800, 740)}),
      m_client(new HttpClient(this))
{
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);
    // The table must be built before anything below it runs, because the accessors look the
    // controls up by the names given here. DLResultsLbl and DownloadProgress start at the same
    // place, (40, 341), so the handlers hide one whenever they show the other.
    buildControls({
        {"newVersLbl", make<QLabel>(), QRect(40, 20, 360, 22), Lock::Left | Lock::Top | Lock::Right, QString(), 14,
         true},
        {"curVersLbl", make<QLabel>(), QRect(40, 54, 360, 20), Lock::Left | Lock::Top | Lock::Right, QString(), 12,
         true},
        {"Label1", make<QLabel>(), QRect(40, 84, 190, 20), Lock::TopLeft, QStringLiteral("Improvements")},
        {"featuresLB", make<QListWidget>(), QRect(40, 106, 362, 235), Lock::All},
        {"DLResultsLbl", make<QLabel>(), QRect(40, 341, 360, 20), Lock::TopLeft, QString(), 10},
        {"DownloadProgress", make<QProgressBar>(), QRect(40, 341, 362, 20), Lock::Left | Lock::Bottom, QString(), 0,
         false, false},
        {"skipVersBtn", makeButton, QRect(40, 370, 140, 20), Lock::Left | Lock::Bottom,
         QStringLiteral("Skip This Version")},
        {"downloadBtn", makeButton, QRect(194, 370, 100, 20), Lock::Left | Lock::Bottom, QStringLiteral("Download")},
        {"CloseBtn", makeButton, QRect(310, 370, 100, 20), Lock::Left | Lock::Bottom, QStringLiteral("Close")},
    });

    // A QLabel left to itself guesses the format and would render text that looks like markup.
    for (QLabel *l : {newVersLbl(), curVersLbl(), Label1(), DLResultsLbl()})
        l->setTextFormat(Qt::PlainText);
    newVersLbl()->setAlignment(Qt::AlignCenter);
    curVersLbl()->setAlignment(Qt::AlignCenter);
    QPalette purple = Label1()->palette();
    purple.setColor(QPalette::WindowText, QColor(0x8E, 0x05, 0xFF));
    Label1()->setPalette(purple);
    QListWidget *list = featuresLB();
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setWordWrap(false);
    QProgressBar *bar = DownloadProgress();
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    CloseBtn()->setDefault(true);

    connect(CloseBtn(), &QPushButton::clicked, this, &checkVersScrn::CloseBtn_Action);
    connect(downloadBtn(), &QPushButton::clicked, this, &checkVersScrn::downloadBtn_Action);
    connect(skipVersBtn(), &QPushButton::clicked, this, &checkVersScrn::skipVersBtn_Action);
    curVersLbl_Open();

    // Line ends of CR LF read like LF ones.
    QStringList plain = lines;
    for (QString &line : plain)
        if (line.endsWith(u'\r'))
            line.chop(1);
    // value(0) gives an empty string when there are no lines, so an empty list does no harm here,
    // and a version that does not parse becomes 0.
    myNewVers = VersionCheck::parseVersion(plain.value(0)).value_or(0);
    newVersLbl()->setText(QStringLiteral("Vendrel v. ") + versionText(myNewVers) + QStringLiteral(" is now available"));
    // The improvements run to the first "&&"; the installer's address and its
    // SHA-256 follow it on a line each, and later lines are for later readers.
    for (int i = 1; i < plain.size(); ++i) {
        if (plain[i] != QLatin1String("&&")) {
            auto *row = new QListWidgetItem(plain[i], list);
            row->setBackground(kCream);
            continue;
        }
        // The 64 hex digits are the 32 bytes of a SHA-256. With the lines version, "Faster", "&&",
        // address and sum, the marker is at i = 2, the address at 3 and the sum at 4. value()
        // gives an empty string past the end of the list, which fails the test below.
        static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
        const QString address = plain.value(i + 1).trimmed();
        const QString sum = plain.value(i + 2).trimmed();
        if (!address.isEmpty() && hex.match(sum).hasMatch()) {
            // Both are taken or neither, so a filled DLurl comes with a filled DLsha256. The sum
            // is put in lower case because sha256Of() writes it so and the later comparison is
            // exact.
            DLurl = address;
            DLsha256 = sum.toLower();
        }
        break;
    }
    // No address, or none that can be checked: nothing to download.
    downloadBtn()->setEnabled(!DLurl.isEmpty());
}

checkVersScrn::~checkVersScrn() = default;

// ---- Controls ------------------------------------------------------------------------

QLabel *checkVersScrn::newVersLbl() const
{
    return control<QLabel>(QStringLiteral("newVersLbl"));
}
QLabel *checkVersScrn::curVersLbl() const
{
    return control<QLabel>(QStringLiteral("curVersLbl"));
}
QLabel *checkVersScrn::Label1() const
{
    return control<QLabel>(QStringLiteral("Label1"));
}
QListWidget *checkVersScrn::featuresLB() const
{
    return control<QListWidget>(QStringLiteral("featuresLB"));
}
QLabel *checkVersScrn::DLResultsLbl() const
{
    return control<QLabel>(QStringLiteral("DLResultsLbl"));
}
QProgressBar *checkVersScrn::DownloadProgress() const
{
    return control<QProgressBar>(QStringLiteral("DownloadProgress"));
}
QPushButton *checkVersScrn::skipVersBtn() const
{
    return control<QPushButton>(QStringLiteral("skipVersBtn"));
}
QPushButton *checkVersScrn::downloadBtn() const
{
    return control<QPushButton>(QStringLiteral("downloadBtn"));
}
QPushButton *checkVersScrn::CloseBtn() const
{
    return control<QPushButton>(QStringLiteral("CloseBtn"));
}

// ---- Handlers ------------------------------------------------------------------------

void checkVersScrn::curVersLbl_Open()
{
    curVersLbl()->setText(QStringLiteral("Your current version is: ") + versionText(App::instance().curAppVersion));
}

void checkVersScrn::CloseBtn_Action()
{
    close();
}

void checkVersScrn::skipVersBtn_Action()
{
    // The skipped version is only noted and marked with prefFileDirty; this handler writes no
    // file. Without preferences the button just closes the window.
    if (gPrefs) {
        gPrefs->prSkippedVersion = myNewVers;
        gPrefs->prefFileDirty = true;
    }
    close();
}

void checkVersScrn::keyPressEvent(QKeyEvent *e)
{
    // Return and Enter mean Close; so does Escape, as nothing here is lost by closing.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        e->accept();
        close();
        return;
    }
    VendrelWindow::keyPressEvent(e);
}

void checkVersScrn::closed()
{
    // A transfer still running is abandoned with the window; it leaves no file.
    if (m_request)
        m_request->cancel();
}

void checkVersScrn::downloadBtn_Action()
{
    // A second transfer would overwrite m_request and m_tempPath, and the folder of the first
    // could then no longer be found for removal.
    if (DLurl.isEmpty() || m_request)
        return;
    Download(DLurl);
}

QString checkVersScrn::getFileLocation()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return Prompter::instance().chooseFolder(QStringLiteral("Designate Download Location"),
                                             QStringLiteral("Select A Location for the download"), documents,
                                             QStringLiteral("Select"));
}

// Prepares a transfer and returns while it is still running; the outcome arrives in
// Downloader_DownloadComplete(). The checks and the folder question come before any control is
// changed, so the early returns have nothing to undo.
void checkVersScrn::Download(const QString &address)
{
    const QUrl url(address);
    // fileName() is the last part of the address's path with percent codes decoded:
    // "setup%201.run" becomes "setup 1.run". The decoded form is the one to check, because it is
    // the name used on disk.
    const QString name = url.fileName();
    if (!url.isValid() || !isSafeFileName(name)) {
        gShowMsg(true, QStringLiteral("The download could not be started."),
                 QStringLiteral("The server gave no usable address for the installer."));
        return;
    }
    const QString folder = getFileLocation();
    if (folder.isEmpty())
        return; // the user cancelled: nothing is fetched
    m_targetPath = QDir(folder).filePath(name);

    // The transfer lands in a folder of its own and reaches the chosen folder only
    // once its checksum matched, so a damaged or foreign file never sits there.
    auto temp = std::make_unique<QTemporaryDir>();
    if (!temp->isValid()) {
        gShowMsg(true, QStringLiteral("The download could not be started."),
                 QStringLiteral("There is no room for a temporary file."));
        return;
    }
    // The QTemporaryDir object ends with this function while the transfer goes on, so its own
    // clean-up must be off. The completion handler removes the folder instead.
    temp->setAutoRemove(false);
    m_tempPath = QDir(temp->path()).filePath(name);

    DLResultsLbl()->setVisible(false);
    DownloadProgress()->setVisible(true);
    downloadBtn()->setEnabled(false);
    m_request = m_client->download(url, m_tempPath);
    connect(m_request, &HttpRequest::progress, this, &checkVersScrn::Downloader_ReceiveProgress);
    connect(m_request, &HttpRequest::finished, this, &checkVersScrn::Downloader_DownloadComplete);
}

void checkVersScrn::Downloader_ReceiveProgress(qint64 received, qint64 total)
{
    // Without a size from the server the bar stays where it is.
    if (total <= 0)
        return;
    // Multiplying before dividing keeps the fraction: 50 of 200 bytes gives 5000 / 200 = 25, while
    // 50 / 200 would be 0. The bounds hold the value within the bar's range if more bytes arrive
    // than were announced.
    DownloadProgress()->setValue(int(qBound(qint64(0), received * 100 / total, qint64(100))));
}

// Clears m_request first, so isDownloading() is false on each way out and a new try can start. The
// checksum is compared before the copy; the other order would put an unchecked file into the
// chosen folder.
void checkVersScrn::Downloader_DownloadComplete(const HttpResult &result)
{
    m_request = nullptr;
    const QString tempFolder = QFileInfo(m_tempPath).path();
    // The guard runs on each return below, which is after saveCopy() has finished reading from the
    // folder. It holds its own copy of the path, so a later change of m_tempPath does not matter
    // to it.
    auto removeTemp = qScopeGuard([tempFolder] { QDir(tempFolder).removeRecursively(); });
    // closed() cancels a running transfer, so the window is on its way out and gets no message.
    if (result.error == HttpResult::Cancelled)
        return;
    // Two kinds of failure get words of their own; the others keep what describe() says.
    if (!result.ok()) {
        QString why = result.describe();
        if (result.error == HttpResult::Refused)
            why = QStringLiteral("The installer is not on the program's web server, so it was not fetched.");
        else if (result.error == HttpResult::NetworkError)
            why = QStringLiteral("Error %1: %2").arg(result.code()).arg(result.errorString);
        downloadFailed(QStringLiteral("The download did not complete."), why);
        return;
    }
    if (sha256Of(m_tempPath) != DLsha256) {
        downloadFailed(QStringLiteral("The downloaded file is not the expected installer."),
                       QStringLiteral("Its checksum does not match, so it was not kept."));
        return;
    }
    const QString problem = saveCopy(m_tempPath, m_targetPath);
    if (!problem.isEmpty()) {
        downloadFailed(QStringLiteral("The installer could not be saved in the chosen folder."), problem);
        return;
    }
    DownloadProgress()->setVisible(false);
    DLResultsLbl()->setText(QStringLiteral("DOWNLOAD COMPLETE"));
    DLResultsLbl()->setVisible(true);
    downloadBtn()->setEnabled(true);
}

// The completion handler has already cleared m_request, so enabling the button allows a new try at
// once, with a new folder question and a new temporary folder. The controls are set before the
// message is shown, so the window already states the outcome.
void checkVersScrn::downloadFailed(const QString &message, const QString &explanation)
{
    DownloadProgress()->setVisible(false);
    DLResultsLbl()->setText(QStringLiteral("DOWNLOAD FAILED"));
    DLResultsLbl()->setVisible(true);
    downloadBtn()->setEnabled(true);
    gShowMsg(true, message, explanation);
}
