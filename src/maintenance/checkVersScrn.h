#pragma once

#include "controls/VendrelWindow.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResult.h"

#include <QByteArray>
#include <QPointer>
#include <QStringList>

class HttpClient;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

// The new-version window: the version the server offers, the one in use, the
// new version's improvements, and Skip This Version, Download and Close. The
// installer is fetched from the configured server into a folder the user picks
// and kept only when its SHA-256 matches the one the update file gives; the
// program never opens or runs it. One window is made for each announcement.
class checkVersScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // Fills the window from the update information file's lines (line 0 the
    // version); the caller shows it.
    explicit checkVersScrn(const QStringList &lines);
    ~checkVersScrn() override;

    // The offered version, times ten; 0 when line 0 held none that fits.
    quint16 myNewVers = 0;
    // The installer's address; empty when the file named none or gave no checksum.
    QString DLurl;
    // The installer's SHA-256 in lower-case hex; empty when the file gave none.
    QString DLsha256;

    QLabel *newVersLbl() const;
    QLabel *curVersLbl() const;
    QLabel *Label1() const;
    QListWidget *featuresLB() const;
    QLabel *DLResultsLbl() const;
    QProgressBar *DownloadProgress() const;
    QPushButton *skipVersBtn() const;
    QPushButton *downloadBtn() const;
    QPushButton *CloseBtn() const;

    // True while an installer download is under way.
    bool isDownloading() const { return m_request != nullptr; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closed() override;

private Q_SLOTS:
    void CloseBtn_Action();
    void downloadBtn_Action();
    void skipVersBtn_Action();
    void Downloader_ReceiveProgress(qint64 received, qint64 total);
    void Downloader_DownloadComplete(const HttpResult &result);

private:
    void curVersLbl_Open();
    void Download(const QString &address);
    // The folder the user picked for the download; empty when cancelled.
    QString getFileLocation();
    // Ends a download that failed: the bar goes, the label and a message say why.
    void downloadFailed(const QString &message, const QString &explanation);

    HttpClient *m_client;
    QPointer<HttpRequest> m_request;
    QString m_tempPath;   // where the transfer lands before its checksum is checked
    QString m_targetPath; // where the checked installer goes
};
