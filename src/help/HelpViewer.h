#pragma once

#include "controls/HTMLField.h"

#include <QPointer>
#include <QUrl>

class HttpClient;
class HttpRequest;

// The help window's page viewer: loads a help page asynchronously from the
// help server or the local help folder and shows it through the HTML field.
// Nothing in a page is run or fetched. A link to another help page asks the
// window for it (PageRequested); a link to anywhere else on the web opens in
// the system browser.
class HelpViewer : public HTMLField
{
    Q_OBJECT
public:
    explicit HelpViewer(QWidget *parent = nullptr);

    // Starts loading the page at address (on the help server, or a file of the
    // local help folder); a load still running is given up. Anything else is
    // reported through Error.
    void LoadURL(const QUrl &address);
    // The address of the page shown last; empty before the first page.
    QUrl currentAddress() const { return m_current; }
    // True while a page is loading.
    bool isLoading() const { return m_loading; }

Q_SIGNALS:
    // A page finished loading and is shown; address is where it came from.
    void DocumentComplete(const QString &address);
    // A page could not be loaded: a number and the program's words for it.
    void Error(int number, const QString &message);
    // A link of the page names another help page (a safe page name).
    void PageRequested(const QString &page);

private:
    void linkClicked(const QString &target);
    void showPage(const QUrl &address, const QByteArray &bytes);
    // Shows each picture of a local page beneath its placeholder, read from the help folder.
    void showLocalPictures();
    void fail(int number, const QString &message);

    HttpClient *m_http = nullptr;
    QPointer<HttpRequest> m_request;
    QUrl m_current;
    quint64 m_serial = 0; // the load whose outcome counts
    bool m_loading = false;
};
