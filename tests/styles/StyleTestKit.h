#pragma once

// What the style tests share: fresh preferences in gPrefs, the colour chooser's
// requests as the prompter saw them, and a host that records the style bar's events.

#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "styles/StyleCtr.h"
#include "support/TestBase.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace StyleTestKit {

// Default preferences in gPrefs, nothing read or written.
inline vdrPrefs &freshPrefs()
{
    Globals::gPrefs = std::make_shared<vdrPrefs>(vdrPrefs::NoLoad{});
    Globals::gPrefs->initPrefs();
    Globals::gPrefs->prefFileDirty = false;
    return *Globals::gPrefs;
}

// A test class whose every test function starts from a fresh environment and default
// preferences, and fails when a dialog appeared that it did not expect.
class StyleTest : public QObject
{
    Q_OBJECT
protected:
    std::unique_ptr<TestEnvironment> env;
private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        freshPrefs();
    }
    void cleanup()
    {
        env->checkNoUnexpectedDialogs();
        env.reset();
    }
};

// The colour chooser's requests the prompter saw, each "prompt start-colour".
inline QStringList colourRequests(const ScriptedPrompter &prompter)
{
    QStringList out;
    for (const ScriptedPrompter::Shown &s : prompter.shown())
        if (s.kind == QLatin1String("color"))
            out << s.text + u' ' + s.detail;
    return out;
}

// A window that embeds a style bar at the given width and writes down each event it raises.
class RecordingHost : public QWidget
{
public:
    explicit RecordingHost(int width = 900)
    {
        resize(width, 40);
        bar = new StyleCtr(this);
        bar->setGeometry(0, 0, width, 40);
        connect(bar, &StyleCtr::setBold, this, [this] { events << QStringLiteral("setBold"); });
        connect(bar, &StyleCtr::setItalic, this, [this] { events << QStringLiteral("setItalic"); });
        connect(bar, &StyleCtr::setUline, this, [this] { events << QStringLiteral("setUline"); });
        connect(bar, &StyleCtr::setPlain, this, [this] { events << QStringLiteral("setPlain"); });
        connect(bar, &StyleCtr::setColor, this,
                [this](const QColor &c) { events << QStringLiteral("setColor ") + c.name(); });
        connect(bar, &StyleCtr::setFont, this, [this](const QString &f) { events << QStringLiteral("setFont ") + f; });
        connect(bar, &StyleCtr::setSize, this,
                [this](int s) { events << QStringLiteral("setSize ") + QString::number(s); });
        connect(bar, &StyleCtr::showSpec, this, [this](bool forMacro) {
            events << QStringLiteral("showSpec ") + (forMacro ? QStringLiteral("true") : QStringLiteral("false"));
        });
        connect(bar, &StyleCtr::macroClicked, this,
                [this](int i) { events << QStringLiteral("macroClicked ") + QString::number(i); });
    }

    StyleCtr *bar;
    QStringList events;
};

// The colour at a point of a widget as drawn.
inline QColor colourAt(QWidget *w, QPoint p)
{
    return w->grab().toImage().pixelColor(p);
}

} // namespace StyleTestKit
