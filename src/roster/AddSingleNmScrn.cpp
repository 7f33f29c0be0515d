/*
 * Runs a small modal form that stores one name in a chosen class. showModal waits in a local event
 * loop; a stored name, Cancel and Escape all go through close(), and closed() then emits the
 * Finished signal that ends the wait. The constructor builds the controls first and fills the
 * class menu last, since filling it may also write a notice. Entry 0 of that menu is a prompt or a
 * "No Classes" line, and OK relies on this to tell whether a class was picked.
 */
#include "roster/AddSingleNmScrn.h"
#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "platform/Keys.h"
#include "platform/Prompter.h"
#include "roster/RosterFile.h"
#include "roster/RosterLabel.h"
#include "roster/RosterPictures.h"

#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <exception>

using namespace Globals;

namespace {
QPointer<AddSingleNmScrn> g_addSingle;

std::function<QWidget *(QWidget *)> dialogNameField(const char *placeholder)
{
    // The lambda keeps the pointer, not a copy of the text, so placeholder must outlive it; the
    // callers pass string literals.
    return [placeholder](QWidget *parent) -> QWidget * {
        auto *f = new QLineEdit(parent);
        f->setPlaceholderText(QString::fromLatin1(placeholder));
        RosterFile::boundField(f);
        return f;
    };
}

std::function<QWidget *(QWidget *)> dialogButton(bool isDefault)
{
    return [isDefault](QWidget *parent) -> QWidget * {
        auto *b = new QPushButton(parent);
        b->setDefault(isDefault);
        // With autoDefault on, a button in a dialog can become the default by taking the focus;
        // with it off, the default stays where isDefault put it.
        b->setAutoDefault(false);
        return b;
    };
}
} // namespace

AddSingleNmScrn *AddSingleNmScrn::instance()
{
    return oneAtATime(g_addSingle, [] { return new AddSingleNmScrn; });
}

void AddSingleNmScrn::showModal()
{
    AddSingleNmScrn *d = instance();
    QEventLoop loop;
    // Connected before the dialog is shown, so that no Finished is missed; the loop would then
    // have nothing to end it.
    connect(d, &AddSingleNmScrn::Finished, &loop, &QEventLoop::quit);
    d->show();
    d->activateWindow();
    d->FNameFld()->setFocus();
    loop.exec();
}

AddSingleNmScrn::AddSingleNmScrn()
    : VendrelWindow("AddSingleNmScrn", [] {
          Frame f{Kind::Modal, QStringLiteral("Add Name"), QSize(430, 292)};
          f.resizable = false;
          f.minimiseBox = false;
          f.maximiseBox = false;
          return f;
      }())
{
    buildControls({
        {"Label1", rosterLabel(QColor(0x41, 0x75, 0xBD), Qt::AlignCenter), QRect(105, 20, 220, 20), Lock::TopLeft,
         QStringLiteral("Select A Class To Join")},
        {"classSelector", make<QComboBox>(), QRect(105, 42, 220, 20)},
        {"FNameFld", dialogNameField("First Name"), QRect(69, 85, 140, 22)},
        {"LNameFld", dialogNameField("Last Name"), QRect(216, 85, 140, 22)},
        {"noticeLbl", rosterLabel(QColor(0xFF, 0x0A, 0x06), Qt::AlignHCenter | Qt::AlignTop, true),
         QRect(49, 150, 331, 42)},
        {"addBtn", dialogButton(true), QRect(293, 217, 80, 20), Lock::TopLeft, QStringLiteral("OK")},
        {"closeBtn", dialogButton(false), QRect(180, 217, 80, 20), Lock::TopLeft, QStringLiteral("Cancel")},
    });
    setTabOrder(classSelector(), FNameFld());
    setTabOrder(FNameFld(), LNameFld());
    setTabOrder(LNameFld(), addBtn());
    setTabOrder(addBtn(), closeBtn());
    connect(addBtn(), &QPushButton::clicked, this, &AddSingleNmScrn::addBtn_Action);
    connect(closeBtn(), &QPushButton::clicked, this, &AddSingleNmScrn::closeBtn_Action);
    classSelector_Open();
}

// Each accessor finds its control by the name given in buildControls, so a name changed there must
// be changed here too.
QLabel *AddSingleNmScrn::Label1() const
{
    return control<QLabel>(QStringLiteral("Label1"));
}
QComboBox *AddSingleNmScrn::classSelector() const
{
    return control<QComboBox>(QStringLiteral("classSelector"));
}
QLineEdit *AddSingleNmScrn::FNameFld() const
{
    return control<QLineEdit>(QStringLiteral("FNameFld"));
}
QLineEdit *AddSingleNmScrn::LNameFld() const
{
    return control<QLineEdit>(QStringLiteral("LNameFld"));
}
QLabel *AddSingleNmScrn::noticeLbl() const
{
    return control<QLabel>(QStringLiteral("noticeLbl"));
}
QPushButton *AddSingleNmScrn::addBtn() const
{
    return control<QPushButton>(QStringLiteral("addBtn"));
}
QPushButton *AddSingleNmScrn::closeBtn() const
{
    return control<QPushButton>(QStringLiteral("closeBtn"));
}

void AddSingleNmScrn::paintContent(QPainter &g)
{
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage &bkg = RosterPictures::picture("PlatnBkgNew");
    g.drawImage(QRect(0, 0, content()->width(), content()->height()), bkg, bkg.rect());
}

void AddSingleNmScrn::keyPressEvent(QKeyEvent *e)
{
    if (gIsEnterKey(Keys::keyText(e))) {
        // Going through click() gives Enter the same path as the mouse, so the checks in
        // addBtn_Action apply; Escape does likewise with Cancel.
        addBtn()->click();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        closeBtn()->click();
        e->accept();
        return;
    }
    VendrelWindow::keyPressEvent(e);
}

void AddSingleNmScrn::closed()
{
    Q_EMIT Finished();
}

void AddSingleNmScrn::setNotice(const QString &text)
{
    noticeLbl()->setText(text);
}

// Fills the menu so that a usable class has index 1 or higher. With classes A and B stored, the
// entries are the prompt, A and B, and the prompt is chosen. With none, "Default" is created and
// chosen at index 1, so OK accepts it at once. If it is not created, "No Classes" sits at index 0,
// which addBtn_Action refuses.
void AddSingleNmScrn::classSelector_Open()
{
    QComboBox *menu = classSelector();
    try {
        const std::optional<QStringList> names = DBCtrl::getAllClasses();
        if (names) {
            menu->addItem(QStringLiteral("Select A Class"));
            menu->addItems(*names);
            menu->setCurrentIndex(0);
        } else if (DBCtrl::insertClass(QStringLiteral("Default"))) {
            menu->addItem(QStringLiteral("Select A Class"));
            menu->addItem(QStringLiteral("Default"));
            menu->setCurrentIndex(1);
            setNotice(QStringLiteral("I could not find any classes so I created one for you."));
        } else {
            menu->addItem(QStringLiteral("No Classes"));
            menu->setCurrentIndex(0);
            setNotice(QStringLiteral("There are no classes. Please use 'Create/Edit A Test'"));
        }
    } catch (const std::exception &) {
        // Both database calls come before the first addItem of their branch, so an exception from
        // them leaves the menu empty; its index is then -1, and OK answers with the notice.
        Prompter::instance().alert(QStringLiteral(
            "There was a problem creating a Default Class. Please close this screen and go to 'Add/Delete Names'"));
    }
}

void AddSingleNmScrn::addBtn_Action()
{
    if (classSelector()->currentIndex() < 1) {
        setNotice(QStringLiteral("Please select a class"));
        return;
    }
    const QString className = classSelector()->currentText();
    const QString first = FNameFld()->text(), last = LNameFld()->text();
    if (first.isEmpty()) {
        setNotice(QStringLiteral("Please enter a name"));
        return;
    }
    // Both parts are trimmed before they are joined, so " Ann " and "Lee" are looked up as "Ann
    // Lee" within the chosen class.
    if (DBCtrl::checkForDuplName(first.trimmed() + QLatin1Char(' ') + last.trimmed(), className)) {
        setNotice(QStringLiteral("That name is a duplicate"));
        return;
    }
    if (DBCtrl::insertName(first, last, QString(), QString(), className, QImage()) <= 0) {
        // The failure was shown; the dialog stays so the student can try again.
        setNotice(QStringLiteral("Your name could not be saved. Please try again."));
        return;
    }
    close();
}

void AddSingleNmScrn::closeBtn_Action()
{
    close();
}
