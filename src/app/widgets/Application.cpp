#include "app/widgets/Application.h"
#include "app/App.h"
#include "app/widgets/FrameRules.h"
#include "platform/Contrast.h"
#include "platform/Resources.h"

#include <QFileOpenEvent>
#include <QIcon>
#include <QPixmap>
#include <QProxyStyle>

namespace {

// The platform's style, but for the icon of a menu bar's extension button: every
// window's menu bar asks for it when it is made, and the style reads it from a
// PNG file through Qt's image readers, which first scan every image plugin
// installed. The same picture is read here by libpng alone.
// And the selection's colour (a selected row, selected text) is darkened, its
// hue kept, where the style's or the desktop's own leaves its text hard to read:
// Qt's own mid blue gives white text 3.5 : 1.
// And a menu bar marked to leave Alt alone (Application::kLeavesAltKeyAlone) is told
// that Alt pressed and released alone does not hand it the keyboard.
class MenuBarIconStyle : public QProxyStyle
{
public:
    void polish(QPalette &palette) override
    {
        QProxyStyle::polish(palette);
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::Highlight,
                             Contrast::awayFrom(palette.color(group, QPalette::HighlightedText),
                                                palette.color(group, QPalette::Highlight)));
    }
    using QProxyStyle::polish;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override
    {
        const char *file = icon == SP_ToolBarHorizontalExtensionButton ? "toolbar-ext-h-16.png"
                           : icon == SP_ToolBarVerticalExtensionButton ? "toolbar-ext-v-16.png"
                                                                       : nullptr;
        if (file) {
            const QImage image = Resources::png(QStringLiteral(":/qt-project.org/styles/commonstyle/images/") +
                                                QString::fromLatin1(file));
            if (!image.isNull())
                return QIcon(QPixmap::fromImage(image));
        }
        return QProxyStyle::standardIcon(icon, option, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation && widget && widget->property(Application::kLeavesAltKeyAlone).toBool())
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    // The program names itself to the desktop by its class and desktop file; no
    // display name, which the X platform would append to every window's title.
    setApplicationName(QStringLiteral("Vendrel"));
    setDesktopFileName(QStringLiteral("vendrel"));
    setStyle(new MenuBarIconStyle);
    installEventFilter(new FrameRules(this));
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        App::instance().Event_UnhandledException(&e);
    } catch (...) {
        App::instance().Event_UnhandledException(nullptr);
    }
    return false;
}

bool Application::event(QEvent *e)
{
    if (e->type() == QEvent::FileOpen) {
        App::instance().Event_OpenDocument(static_cast<QFileOpenEvent *>(e)->file());
        return true;
    }
    return QApplication::event(e);
}
