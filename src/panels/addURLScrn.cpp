/*
 * Runs the window-modal sheet in which the link of the current question, gCurQuiz, is edited. The
 * constructor builds the controls and then loads the stored record into them; Add composes a new
 * record from the field and the selected display choice and stores it in the question. Both
 * buttons and the Escape key end in finish, which emits updateURLBtn and closes the sheet. The
 * sheet is reached through instance, which hands back the open one if there is one.
 */
#include "panels/addURLScrn.h"
#include "app/Globals.h"
#include "controls/VendrelWindow.h"
#include "model/vdrQuiz.h"
#include "panels/PanelPictures.h"
#include "panels/WebAddress.h"
#include "platform/widgets/ControlTable.h"

#include <QButtonGroup>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

// A QPointer turns null when the dialog is destroyed, so with WA_DeleteOnClose the next call to
// instance builds a fresh sheet. The parent passed in counts only when a sheet is created.
QPointer<addURLScrn> addURLScrn::s_open;

namespace {
// The order is fixed by the record: caption i belongs to display choice i + 1.
const char *const kDisplayCaptions[] = {"With Question or Review", "On Review Only", "With Explanation Only",
                                        "All Of The Above"};

QLineEdit *addressField(QWidget *parent)
{
    auto *f = new QLineEdit(parent);
    f->setPlaceholderText(QStringLiteral("www.example.org"));
    f->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
    return f;
}

QLabel *centredLabel(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setAlignment(Qt::AlignCenter);
    return l;
}
} // namespace

addURLScrn *addURLScrn::instance(QWidget *parent)
{
    if (!s_open)
        s_open = new addURLScrn(parent);
    return s_open;
}

addURLScrn::addURLScrn(QWidget *parent) : QDialog(parent, Qt::Sheet | Qt::FramelessWindowHint)
{
    // A sheet has no title bar: "Add" and "Clear" (and their keys) are its only ways out.
    setObjectName(QStringLiteral("addURLScrn"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Add URL"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(440, 240);
    VendrelWindow::giveSheetEdge(this);
    if (parent)
        VendrelWindow::placeSheet(this, parent);
    m_controls = new ControlTable(this, QSize(440, 240));
    m_controls->build({
        {"urlFld", addressField, QRect(79, 46, 311, 22)},
        {"Label1", make<QLabel>(), QRect(170, 20, 100, 20), Lock::TopLeft, QStringLiteral("Enter URL")},
        {"GroupBox1", make<QGroupBox>(), QRect(40, 84, 206, 133)},
        {"testURLBtn", make<QPushButton>(), QRect(331, 73, 60, 22), Lock::TopLeft, QStringLiteral("Test URL"), 10},
        {"cancelBtn", make<QPushButton>(), QRect(311, 153, 80, 20), Lock::TopLeft, QStringLiteral("Clear")},
        {"ActionBtn", make<QPushButton>(), QRect(311, 195, 80, 20), Lock::TopLeft, QStringLiteral("Add")},
        {"Label2", centredLabel, QRect(27, 48, 47, 20), Lock::TopLeft, QStringLiteral("http://")},
    });
    GroupBox1()->setTitle(QStringLiteral("Display"));
    m_display = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        auto *b = new QRadioButton(QString::fromLatin1(kDisplayCaptions[i]), GroupBox1());
        b->setObjectName(QStringLiteral("dispType%1").arg(i));
        // Placed in window coordinates (left 51, tops 108 + 26 i) inside the group box, as wide
        // as the box allows so that the longest caption fits the system font.
        b->setGeometry(51 - 40, 108 + 26 * i - 84, 193, 20);
        // The button's id is its index, which selectedDisplay reads back and dispType looks up.
        m_display->addButton(b, i);
    }
    // Preselects choice 1 for a question without a link; scrnSetup replaces it when a record
    // exists.
    dispType(0)->setChecked(true);

    QPalette p = Label1()->palette();
    p.setColor(QPalette::WindowText, QColor(65, 117, 189));
    Label1()->setPalette(p);
    ActionBtn()->setDefault(true);
    ActionBtn()->setAutoDefault(true);
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // then take the Return key from Add.
    cancelBtn()->setAutoDefault(false);
    testURLBtn()->setAutoDefault(false);
    setTabOrder(urlFld(), dispType(0));
    for (int i = 0; i < 3; ++i)
        setTabOrder(dispType(i), dispType(i + 1));
    setTabOrder(dispType(3), testURLBtn());
    setTabOrder(testURLBtn(), cancelBtn());
    setTabOrder(cancelBtn(), ActionBtn());

    connect(testURLBtn(), &QPushButton::clicked, this, &addURLScrn::testURLBtn_Action);
    connect(cancelBtn(), &QPushButton::clicked, this, &addURLScrn::cancelBtn_Action);
    connect(ActionBtn(), &QPushButton::clicked, this, &addURLScrn::ActionBtn_Action);
    // Needs both the control table and the button group, so it has to come after they are filled.
    scrnSetup();
    urlFld()->setFocus();
}

// The accessors find a control by the name it was given in the build table, so a renamed entry
// must be changed in both places.
QLineEdit *addURLScrn::urlFld() const
{
    return m_controls->get<QLineEdit>(QStringLiteral("urlFld"));
}
QLabel *addURLScrn::Label1() const
{
    return m_controls->get<QLabel>(QStringLiteral("Label1"));
}
QGroupBox *addURLScrn::GroupBox1() const
{
    return m_controls->get<QGroupBox>(QStringLiteral("GroupBox1"));
}
QRadioButton *addURLScrn::dispType(int index) const
{
    return qobject_cast<QRadioButton *>(m_display->button(index));
}
QPushButton *addURLScrn::testURLBtn() const
{
    return m_controls->get<QPushButton>(QStringLiteral("testURLBtn"));
}
QPushButton *addURLScrn::cancelBtn() const
{
    return m_controls->get<QPushButton>(QStringLiteral("cancelBtn"));
}
QPushButton *addURLScrn::ActionBtn() const
{
    return m_controls->get<QPushButton>(QStringLiteral("ActionBtn"));
}
QLabel *addURLScrn::Label2() const
{
    return m_controls->get<QLabel>(QStringLiteral("Label2"));
}

int addURLScrn::selectedDisplay() const
{
    // checkedId is -1 when no button is checked; that counts as the first choice.
    return qMax(0, m_display->checkedId());
}

void addURLScrn::scrnSetup()
{
    const QString record = Globals::gCurQuiz ? Globals::gCurQuiz->getURLData() : QString();
    if (!record.isEmpty()) {
        QString addr = WebAddress::address(record);
        if (addr.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
            addr = addr.mid(7);
        urlFld()->setText(addr);
        dispType(WebAddress::choiceIndex(record) - 1)->setChecked(true);
    }
    // Surveys and rank order have no explanation to show a link with.
    const quint8 kind = Globals::gCurQuiz ? Globals::gCurQuiz->getType() : quint8(255);
    if (kind > 6 && kind != 255)
        dispType(2)->setEnabled(false);
}

void addURLScrn::testURLBtn_Action()
{
    const QString t = urlFld()->text();
    if (t.isEmpty())
        return;
    // Going through compose tests the same address that Add would store; the choice 1 is only a
    // filler that address cuts off again.
    const QString addr = WebAddress::address(WebAddress::compose(t, 1));
    const QUrl url = WebAddress::openableUrl(addr);
    if (url.isEmpty()) {
        Globals::gShowMsg(true, QStringLiteral("This address cannot be opened."),
                          QStringLiteral("Only web addresses (http or https) are opened. The address is: ") + addr);
        return;
    }
    QDesktopServices::openUrl(url);
}

void addURLScrn::ActionBtn_Action()
{
    // An empty field composes to "", so Add then removes the question's link.
    if (Globals::gCurQuiz)
        Globals::gCurQuiz->setURLData(WebAddress::compose(urlFld()->text(), selectedDisplay() + 1));
    finish();
}

void addURLScrn::cancelBtn_Action()
{
    // The stored link stays as it was: leaving the dialog never loses an author's link.
    finish();
}

// QDialog calls this for the Escape key; routing it to Clear's handler makes sure updateURLBtn is
// still emitted.
void addURLScrn::reject()
{
    cancelBtn_Action();
}

void addURLScrn::finish()
{
    if (m_finished)
        return;
    // Set before the signal and done, so that a close request arriving during either returns at
    // once and the signal goes out once per sheet. The result is Accepted for Clear too, so it
    // does not tell the caller whether a link was stored.
    m_finished = true;
    Q_EMIT updateURLBtn();
    done(QDialog::Accepted);
}

void addURLScrn::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    const QImage bkg = PanelPictures::picture(QStringLiteral("PlatnBkgNew"));
    // Stretches the whole picture over the sheet, whatever the picture's own size.
    g.drawImage(rect(), bkg, bkg.rect());
}
