#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>

// Windows declare their controls as a table: each row names a control, how to
// make it, its place and size at the window's built size, the edges it is
// locked to, and its first text, font, visibility and enabled state. The
// ControlTable makes the controls in table order and keeps re-applying one
// edge-lock rule whenever the host is resized:
//   locked left and right: the control widens with the host;
//   locked right only:     it moves with the right edge;
//   otherwise:             it keeps its left position and width
// and the same for top and bottom.
namespace Lock {
enum : unsigned { Left = 1, Top = 2, Right = 4, Bottom = 8, TopLeft = Left | Top, All = 15 };
}

struct ControlSpec
{
    const char *name;
    std::function<QWidget *(QWidget *parent)> create;
    QRect geometry;
    unsigned locks = Lock::TopLeft;
    QString text;     // set through the control's "text" (or "plainText") property
    int fontSize = 0; // points; 0 keeps the system size
    bool bold = false;
    bool visible = true;
    bool enabled = true;
};

// A factory for the create column: makes a T with the parent.
template <class T> std::function<QWidget *(QWidget *)> make()
{
    return [](QWidget *parent) -> QWidget * { return new T(parent); };
}

class ControlTable : public QObject
{
    Q_OBJECT
public:
    // builtSize: the host's size for which the table's places are given.
    ControlTable(QWidget *host, QSize builtSize);

    // Makes the controls of the table in order and places them for the host's present size.
    void build(std::initializer_list<ControlSpec> specs);
    // Makes one control; a name the table already holds throws a VendrelError.
    QWidget *add(const ControlSpec &row);

    QWidget *control(const QString &name) const;
    template <class T> T *get(const QString &name) const { return qobject_cast<T *>(control(name)); }
    // The control of that name as a T; throws KeyNotFoundException for a name the
    // table lacks and TypeMismatchException for a control of another type.
    template <class T> T *require(const QString &name) const
    {
        QWidget *w = control(name);
        if (!w)
            failUnknown(name);
        T *t = qobject_cast<T *>(w);
        if (!t)
            failType(name, T::staticMetaObject.className(), w);
        return t;
    }

    // Gives a control a new place at the built size (code that moves a control
    // calls this, so the lock rule goes on from the new place).
    void place(const QString &name, const QRect &builtGeometry);
    void place(QWidget *w, const QRect &builtGeometry);
    QRect builtGeometry(const QString &name) const;
    // Changes the size the table's places refer to (a window that sets its own size at creation).
    void setBuiltSize(QSize size);
    QSize builtSize() const { return m_built; }

    // The lock rule: where a control of built place r with locks goes in a host of size now.
    static QRect locked(const QRect &r, unsigned locks, QSize built, QSize now);

    // Re-applies the lock rule to every control for the host's present size.
    void apply();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[noreturn]] static void failUnknown(const QString &name);
    [[noreturn]] static void failType(const QString &name, const char *wanted, const QWidget *found);

    struct Entry
    {
        QPointer<QWidget> widget;
        QRect built;
        unsigned locks;
    };
    QWidget *m_host;
    QSize m_built;
    QList<QString> m_order;
    QHash<QString, Entry> m_entries;
};
