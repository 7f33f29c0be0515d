#include "platform/widgets/WidgetPrompter.h"
#include "platform/PageSetup.h"
#include "platform/SoundCues.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>

QWidget *WidgetPrompter::activeWindow()
{
    return QApplication::activeWindow();
}

void WidgetPrompter::showMessage(bool caution, const QString &message, const QString &explanation)
{
    QMessageBox box(caution ? QMessageBox::Warning : QMessageBox::Information, QString(), message, QMessageBox::Ok,
                    activeWindow());
    box.setInformativeText(explanation);
    box.exec();
}

Prompter::Answer WidgetPrompter::ask(const Question &q)
{
    QMessageBox box(q.caution ? QMessageBox::Warning : QMessageBox::Question, QString(), q.message,
                    QMessageBox::NoButton, activeWindow());
    box.setInformativeText(q.explanation);
    QPushButton *action = box.addButton(q.action, QMessageBox::AcceptRole);
    QPushButton *cancel = q.cancel.isEmpty() ? nullptr : box.addButton(q.cancel, QMessageBox::RejectRole);
    QPushButton *alternate = q.alternate.isEmpty() ? nullptr : box.addButton(q.alternate, QMessageBox::DestructiveRole);
    box.setDefaultButton(action);
    // Escape and the close box press the button that keeps data, never a destructive one.
    const Answer escape = q.escapeAnswer();
    box.setEscapeButton(escape == Alternate ? alternate : escape == Cancel ? cancel : action);
    box.exec();
    if (box.clickedButton() == action)
        return Action;
    if (alternate && box.clickedButton() == alternate)
        return Alternate;
    if (cancel && box.clickedButton() == cancel)
        return Cancel;
    return escape;
}

void WidgetPrompter::alert(const QString &text)
{
    QMessageBox::warning(activeWindow(), QString(), text);
}

QString WidgetPrompter::openFile(const QString &title, const QString &, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(activeWindow(), title, folder, filter);
}

QString WidgetPrompter::saveFile(const QString &title, const QString &, const QString &folder,
                                 const QString &suggestedName, const QString &filter)
{
    const QString start = folder.isEmpty() ? suggestedName : folder + u'/' + suggestedName;
    return QFileDialog::getSaveFileName(activeWindow(), title, start, filter);
}

QString WidgetPrompter::chooseFolder(const QString &title, const QString &, const QString &folder)
{
    return QFileDialog::getExistingDirectory(activeWindow(), title, folder);
}

std::optional<QColor> WidgetPrompter::chooseColor(const QString &prompt, const QColor &start)
{
    const QColor c = QColorDialog::getColor(start, activeWindow(), prompt);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

bool WidgetPrompter::pageSetup(QString &setupText)
{
    QPrinter printer;
    PageSetup::Setup s;
    if (PageSetup::fromText(setupText, s)) {
        if (!s.printerName.isEmpty())
            printer.setPrinterName(s.printerName);
        printer.setPageLayout(s.layout);
    }
    QPageSetupDialog dlg(&printer, nullptr);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    setupText = PageSetup::toText({printer.pageLayout(), printer.printerName()});
    return true;
}

void WidgetPrompter::beep()
{
    SoundCues::play(QStringLiteral("beep"));
}
