#include "app/widgets/Application.h"
#include "app/App.h"

#include <QFileOpenEvent>

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Vendrel"));
    setApplicationDisplayName(QStringLiteral("Vendrel"));
    setDesktopFileName(QStringLiteral("vendrel"));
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
