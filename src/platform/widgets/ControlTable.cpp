/*
 * Builds a window's controls from table rows and keeps them in place as the host changes size. add
 * stores each control's place at the built size, and apply works out the real place from that
 * stored one through locked, so repeated resizing adds up no rounding or clamping errors. An event
 * filter on the host triggers apply, and place and setBuiltSize change the stored side of the same
 * sum.
 */
#include "platform/widgets/ControlTable.h"
#include "platform/Errors.h"
#include "platform/Fonts.h"

#include <QEvent>
#include <QVariant>

ControlTable::ControlTable(QWidget *host, QSize builtSize) : QObject(host), m_host(host), m_built(builtSize)
{
    host->installEventFilter(this);
}

void ControlTable::build(std::initializer_list<ControlSpec> specs)
{
    for (const ControlSpec &s : specs)
        add(s);
    apply();
}

// The name is checked before the control is made, so a duplicate leaves no stray widget behind. A
// null text keeps what the factory set, while an empty but non-null one clears it.
QWidget *ControlTable::add(const ControlSpec &s)
{
    const QString name = QString::fromLatin1(s.name);
    if (m_entries.contains(name))
        throw VendrelError(QStringLiteral("The control ") + name + QStringLiteral(" is in the table twice."));
    QWidget *w = s.create(m_host);
    w->setObjectName(name);
    if (!s.text.isNull()) {
        if (w->metaObject()->indexOfProperty("text") >= 0)
            w->setProperty("text", s.text);
        else if (w->metaObject()->indexOfProperty("plainText") >= 0)
            w->setProperty("plainText", s.text);
    }
    if (s.fontSize > 0 || s.bold) {
        QFont f = w->font();
        if (s.fontSize > 0)
            Fonts::setSize(f, s.fontSize);
        f.setBold(s.bold);
        w->setFont(f);
    }
    w->setEnabled(s.enabled);
    w->setVisible(s.visible);
    m_order << name;
    m_entries.insert(name, {w, s.geometry, s.locks});
    w->setGeometry(locked(s.geometry, s.locks, m_built, m_host->size()));
    return w;
}

void ControlTable::failUnknown(const QString &name)
{
    throw KeyNotFoundException(QStringLiteral("No control named ") + name + QStringLiteral(" in the table."));
}

void ControlTable::failType(const QString &name, const char *wanted, const QWidget *found)
{
    throw TypeMismatchException(QStringLiteral("The control ") + name + QStringLiteral(" is a ") +
                                QString::fromLatin1(found->metaObject()->className()) + QStringLiteral(", not a ") +
                                QString::fromLatin1(wanted) + u'.');
}

// Gives null for an unknown name and also once the control has been destroyed, since the entry
// holds a QPointer.
QWidget *ControlTable::control(const QString &name) const
{
    auto it = m_entries.constFind(name);
    return it == m_entries.constEnd() ? nullptr : it->widget.data();
}

void ControlTable::place(const QString &name, const QRect &r)
{
    auto it = m_entries.find(name);
    if (it == m_entries.end())
        return;
    it->built = r;
    if (it->widget)
        it->widget->setGeometry(locked(r, it->locks, m_built, m_host->size()));
}

// Finds the entry by object name, so a control must keep the name add gave it.
void ControlTable::place(QWidget *w, const QRect &r)
{
    if (w)
        place(w->objectName(), r);
}

QRect ControlTable::builtGeometry(const QString &name) const
{
    auto it = m_entries.constFind(name);
    return it == m_entries.constEnd() ? QRect() : it->built;
}

void ControlTable::setBuiltSize(QSize size)
{
    m_built = size;
    apply();
}

// Example: built 400 wide, now 500, control at left 10 and 100 wide. Locked left and right it
// becomes 200 wide; locked right only it moves to left 110. A host much smaller than built stops
// the size at 0.
QRect ControlTable::locked(const QRect &r, unsigned locks, QSize built, QSize now)
{
    const int dw = now.width() - built.width();
    const int dh = now.height() - built.height();
    QRect out = r;
    if ((locks & Lock::Left) && (locks & Lock::Right))
        out.setWidth(qMax(0, r.width() + dw));
    else if (locks & Lock::Right)
        out.moveLeft(r.left() + dw);
    if ((locks & Lock::Top) && (locks & Lock::Bottom))
        out.setHeight(qMax(0, r.height() + dh));
    else if (locks & Lock::Bottom)
        out.moveTop(r.top() + dh);
    return out;
}

void ControlTable::apply()
{
    const QSize now = m_host->size();
    for (const QString &name : std::as_const(m_order)) {
        const Entry &e = m_entries[name];
        if (e.widget)
            e.widget->setGeometry(locked(e.built, e.locks, m_built, now));
    }
}

bool ControlTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        apply();
    return QObject::eventFilter(watched, event);
}
