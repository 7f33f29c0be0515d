/*
 * Shows a link as a fixed lead followed by the address, and opens it on a left click. The label's
 * text is the only store of the address: setMyText writes it, and the click handler cuts it out
 * again and checks its scheme before handing it to the desktop.
 */
#include "controls/myURLLabel.h"
#include "app/Globals.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

namespace {
const QString kLead = QStringLiteral("Click to visit: ");
}

myURLLabel::myURLLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_TranslucentBackground);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(0x15, 0x05, 0xFF));
    setPalette(p);
    setCursor(Qt::PointingHandCursor);
    hide();
}

void myURLLabel::setMyText(const QString &address)
{
    setText(address.isEmpty() ? QString() : kLead + address);
    // Must follow setText, because setVisible looks at the new text.
    setVisible(!text().isEmpty());
}

void myURLLabel::setVisible(bool visible)
{
    // A show request on an empty label turns into a hide, also when it comes from a parent or a
    // layout.
    QLabel::setVisible(visible && !text().isEmpty());
}

void myURLLabel::setMyTop(int top)
{
    move(x(), top);
}

QString myURLLabel::address() const
{
    // Drops the 16 characters of the lead; an empty label gives an empty string.
    return text().mid(kLead.size());
}

bool myURLLabel::isOpenable(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

void myURLLabel::mousePressEvent(QMouseEvent *e)
{
    m_pressed = e->button() == Qt::LeftButton;
}

void myURLLabel::mouseReleaseEvent(QMouseEvent *e)
{
    if (!m_pressed || e->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    const QString a = address();
    if (a.isEmpty())
        return;
    if (!isOpenable(a)) {
        // Addresses of other kinds could start programs or open local files.
        Globals::gShowMsg(true, QStringLiteral("This link cannot be opened."),
                          QStringLiteral("Only web addresses (http or https) and e-mail addresses (mailto) are "
                                         "opened from a question. The address is: ") +
                              a);
        return;
    }
    QDesktopServices::openUrl(QUrl(a, QUrl::StrictMode));
}
