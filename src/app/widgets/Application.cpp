#include "app/widgets/Application.h"
#include "app/App.h"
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
class MenuBarIconStyle : public QProxyStyle
{
public:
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
};

} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Vendrel"));
    setApplicationDisplayName(QStringLiteral("Vendrel"));
    setDesktopFileName(QStringLiteral("vendrel"));
    setStyle(new MenuBarIconStyle);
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
