#pragma once

#include <QDialog>
#include <QPointer>

// What the program's small modal prompts share: a dialog with no parent,
// close and minimise buttons only, centred on the main screen, that no key
// cancels. A prompt is used for one showing: once closed it is discarded, and
// its accessor makes a fresh one for the next use.
class PromptWindow : public QDialog
{
    Q_OBJECT
public:
    // True once the prompt has been shown and closed; it is then on its way out.
    bool discarded() const { return m_discarded; }

protected:
    PromptWindow(const QString &title, QSize contentSize);

    // Shows the prompt modally, returns when it has closed, then discards it.
    void runModal();
    void keyPressEvent(QKeyEvent *e) override;

    // The one open prompt held in slot, made by create when none is open.
    template <class T, class Make> static T *oneAtATime(QPointer<T> &slot, Make create)
    {
        if (!slot || slot->discarded())
            slot = create();
        return slot.data();
    }

private:
    bool m_discarded = false;
};
