#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Takes the place of the desktop for links: every address the program hands to
// QDesktopServices is recorded here instead of opened.
class LinkRecorder : public QObject
{
    Q_OBJECT
public:
    // The recorder, installed for the web, mail, file and dictionary schemes.
    static LinkRecorder &instance();

    const QList<QUrl> &opened() const { return m_opened; }
    void clear() { m_opened.clear(); }

public Q_SLOTS:
    void openUrl(const QUrl &url) { m_opened << url; }

private:
    LinkRecorder();
    QList<QUrl> m_opened;
};
