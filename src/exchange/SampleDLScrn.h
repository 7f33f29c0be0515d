#pragma once

#include "controls/VendrelWindow.h"
#include "exchange/xmlComponents.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResult.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class HttpClient;
class QLabel;
class QListWidget;
class QProgressBar;
class QTemporaryDir;
class QTextEdit;
class QTimer;
class newCnvBtn;

// The sample download window: the maker's catalogue of sample quizzes, read from
// the configured server when the window is made, with each sample's description,
// and "Download", which fetches the chosen sample's quiz, media and category set
// one after another into the storage folders. A quiz file is kept only when the
// quiz reader accepts it; an existing file is replaced only when the teacher
// agrees. Every outcome goes to the status line. One window at a time.
class SampleDLScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // The open sample window, or a new one (which requests the catalogue).
    static SampleDLScrn *instance();
    // Shows the window (made when none is open) and brings it forward.
    static void showSamples();
    ~SampleDLScrn() override;

    QStringList descList;           // each catalogue entry's description, entry n for row n
    QList<xmlComponents> myXMLComp; // every entry's components, in catalogue order
    int selAppID = -1;              // the row whose sample is being fetched
    int dataClassPosPtr = 0;        // the position in myXMLComp of the component being fetched

    QTextEdit *IntroTxt() const;
    QLabel *listInstrLbl() const;
    QLabel *CDCNotice() const;
    QListWidget *quizList() const;
    QLabel *descInstrLbl() const;
    QTextEdit *descFld() const;
    newCnvBtn *downloadBtn() const;
    QProgressBar *DownloadProgress() const;
    QLabel *noticeFld() const;
    newCnvBtn *closeBtn() const;
    QTimer *delayDLTimer() const { return m_delayDLTimer; }

    // True while a component is being fetched or the pause after one runs.
    bool isDownloading() const;
    // Reads the catalogue's text into the list, the descriptions and the components;
    // a fault goes to the status line and leaves the list empty.
    void acquireXMLData(const QString &text);

Q_SIGNALS:
    // Each text the status line is given, as it is given.
    void noticeShown(const QString &text);

protected:
    void paintContent(QPainter &g) override;
    void closed() override;

private Q_SLOTS:
    void quizList_Change();
    void downloadBtn_MouseUp();
    void closeBtn_MouseUp();
    void getXMLFile_Finished(const HttpResult &result);
    void Downloader_ReceiveProgress(qint64 received, qint64 total);
    void Downloader_Finished(const HttpResult &result);
    void delayDLTimer_Action();

private:
    SampleDLScrn();
    void Event_Open();
    // One step of a run: passes over other entries' components, fetches the next
    // one of the chosen entry, or completes the run.
    void downloadLoop();
    // Puts text in the status line.
    void setNotice(const QString &text);
    // Works out where comp goes and starts fetching it; false when the run ended here.
    bool downloadComps(const xmlComponents &comp);
    // Keeps a fetched quiz file only when the quiz reader accepts it; false after saying why not.
    bool keepQuizFile(const QByteArray &bytes);
    // Ends the run with the status line's error text followed by why.
    void downloadFailed(const QString &why);
    // The component done: notice in the status line, then the pause before the next.
    void componentDone(const QString &notice);

    HttpClient *m_getXMLFile;
    HttpClient *m_downloader;
    QPointer<HttpRequest> m_catalogueRequest;
    QPointer<HttpRequest> m_request;
    QTimer *m_delayDLTimer;
    bool m_running = false;
    bool m_fetchingQuiz = false;
    std::unique_ptr<QTemporaryDir> m_staging; // where the quiz file arrives before it is read
    QString m_fileName;                       // the component being fetched, as the status line names it
    QString m_filePath;                       // where it goes
};
