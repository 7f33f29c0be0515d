/*
 * Sets up a parentless, application-modal dialog, runs it once and schedules its deletion.
 */
#include "controls/PromptWindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

PromptWindow::PromptWindow(const QString &title, QSize contentSize)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint)
{
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    resize(contentSize);
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void PromptWindow::runModal()
{
    exec();
    // deleteLater frees the object only when control is back in an event loop; until then this
    // flag makes oneAtATime create a new prompt instead of reusing this one.
    m_discarded = true;
    deleteLater();
}

void PromptWindow::keyPressEvent(QKeyEvent *e)
{
    // Escape would reject the dialog; these prompts close only by their buttons or close box.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
