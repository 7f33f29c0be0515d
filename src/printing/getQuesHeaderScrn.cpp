/*
 * Lets the user pick how a question heading looks and hands the choice back as a pattern. Clicking
 * an option updates the example line and, except for "Other...", the pattern in newHeaderStr; a
 * typed heading is fetched only when the dialog closes. Continue, Escape and the close box meet in
 * contBtn_MouseUp, so each of them ends in accept(). getUserHeader wraps the whole run and turns
 * the "1" of the pattern into the "^" it returns.
 */
#include "printing/getQuesHeaderScrn.h"

#include "controls/VendrelWindow.h"
#include "controls/newCnvBtn.h"
#include "platform/Resources.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

namespace {
const QString kHeadingSample = QStringLiteral("This is the first question of my test.");

struct HeadingOption
{
    const char *caption;
    QRect at; // in the dialog's coordinates
};

// A row's position is also its button's id and the number in its object name, so kOtherOption and
// the test for 0 in OptionBtn_Action depend on this order. The captions of the rows between those
// two serve as the patterns themselves.
const HeadingOption kHeadingOptions[] = {
    {"None", QRect(60, 154, 115, 20)}, {"Question #1:", QRect(60, 188, 115, 20)}, {"#1", QRect(60, 222, 115, 20)},
    {"1)", QRect(207, 154, 115, 20)},  {"___", QRect(207, 188, 115, 20)},         {"Other...", QRect(207, 222, 76, 20)},
};
constexpr int kOtherOption = 5;
const QPoint kGroupAt(30, 122);
} // namespace

getQuesHeaderScrn::getQuesHeaderScrn(QWidget *parent)
    : QDialog(parent, Qt::Sheet | Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("getQuesHeaderScrn"));
    setWindowTitle(QStringLiteral("Question Headers"));
    setFixedSize(430, 346);
    // A sheet of the printed document: no title bar, Continue its one way out.
    VendrelWindow::giveSheetEdge(this);
    if (parent)
        VendrelWindow::placeSheet(this, parent);
    // Window modality needs a parent to block; without one, the dialog blocks the whole
    // application.
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);

    auto *heading = new QLabel(QStringLiteral("Select how each question will begin."), this);
    heading->setObjectName(QStringLiteral("headinglbl"));
    heading->setGeometry(65, 20, 300, 20);
    heading->setAlignment(Qt::AlignCenter);
    QPalette p = heading->palette();
    p.setColor(QPalette::WindowText, QColor(0x41, 0x75, 0xBD));
    heading->setPalette(p);
    auto *example = new QLabel(QStringLiteral("Example"), this);
    example->setObjectName(QStringLiteral("Label1"));
    example->setGeometry(30, 60, 100, 20);
    m_exampleFld = new QLineEdit(this);
    m_exampleFld->setObjectName(QStringLiteral("exampleFld"));
    m_exampleFld->setGeometry(30, 80, 370, 22);
    m_exampleFld->setReadOnly(true);
    // The example is display only: it cannot be edited and stays out of the tab order.
    m_exampleFld->setFocusPolicy(Qt::NoFocus);

    auto *group = new QGroupBox(QStringLiteral("Options"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    group->setGeometry(QRect(kGroupAt, QSize(370, 155)));
    auto *choice = new QButtonGroup(this);
    for (int i = 0; i < int(std::size(kHeadingOptions)); ++i) {
        auto *b = new QRadioButton(QString::fromLatin1(kHeadingOptions[i].caption), group);
        b->setObjectName(QStringLiteral("OptionBtn%1").arg(i));
        // The table holds dialog coordinates, but the button is a child of the group box, so the
        // box's origin is taken off: "None" at (60, 154) goes to (30, 32).
        b->setGeometry(kHeadingOptions[i].at.translated(-kGroupAt));
        choice->addButton(b, i);
    }
    // Typing here does not select "Other...", and the text counts only if that option is checked
    // at Continue.
    m_userOptFld = new QLineEdit(group);
    m_userOptFld->setObjectName(QStringLiteral("userOptFld"));
    m_userOptFld->setGeometry(QRect(292, 221, 80, 22).translated(-kGroupAt));
    auto *note = new QLabel(QStringLiteral("Use 1 to represent Q num"), group);
    note->setObjectName(QStringLiteral("Label2"));
    note->setGeometry(QRect(291, 246, 108, 28).translated(-kGroupAt)); // two lines of the system font
    note->setWordWrap(true);
    QFont small = note->font();
    small.setPointSize(9);
    note->setFont(small);

    m_contBtn = new newCnvBtn(this);
    m_contBtn->setObjectName(QStringLiteral("contBtn"));
    m_contBtn->setGeometry(280, 294, 120, 29);
    m_contBtn->setCaption(QStringLiteral("Continue"), false, 0, false);
    connect(m_contBtn, &newCnvBtn::MouseUp, this, [this](int, int) { contBtn_MouseUp(); });

    // Checking a button from code does not emit idClicked, so the example is filled by hand.
    // newHeaderStr is still empty, which already means no heading.
    OptionBtn(0)->setChecked(true);
    showExample(QString());
    connect(choice, &QButtonGroup::idClicked, this, &getQuesHeaderScrn::OptionBtn_Action);
}

QRadioButton *getQuesHeaderScrn::OptionBtn(int index) const
{
    return findChild<QRadioButton *>(QStringLiteral("OptionBtn%1").arg(index));
}

QString getQuesHeaderScrn::getUserHeader(QWidget *parent)
{
    getQuesHeaderScrn dialog(parent);
    dialog.exec();
    QString pattern = dialog.newHeaderStr;
    // Every 1 is replaced, not just the first: "Question #1:" becomes "Question #^:" and a typed
    // "11)" becomes "^^)". The pattern "___" has none and comes back unchanged. The result of
    // exec() is not needed, since both ways out accept.
    return pattern.replace(u'1', u'^');
}

void getQuesHeaderScrn::showExample(const QString &heading)
{
    // A null heading means none and shows the bare sentence. An empty one that is not null still
    // puts a space before it, so the two must not be mixed up.
    m_exampleFld->setText(heading.isNull() ? kHeadingSample : heading + u' ' + kHeadingSample);
}

void getQuesHeaderScrn::OptionBtn_Action(int index)
{
    // Clearing matters when another option was clicked before, as its pattern would otherwise
    // remain.
    if (index == 0) {
        newHeaderStr.clear();
        showExample(QString());
    } else if (index == kOtherOption) {
        // The example shows the field as it is now; what is typed later is taken at Continue.
        showExample(m_userOptFld->text().isNull() ? QStringLiteral("") : m_userOptFld->text());
    } else {
        newHeaderStr = QString::fromLatin1(kHeadingOptions[index].caption);
        showExample(newHeaderStr);
    }
}

void getQuesHeaderScrn::contBtn_MouseUp()
{
    m_contBtn->hndlMouseUp();
    // The field is read this late so that text typed after the click on "Other..." counts. Left
    // empty, it gives the same result as "None".
    if (OptionBtn(kOtherOption)->isChecked())
        newHeaderStr = m_userOptFld->text();
    accept();
}

// There is nothing to cancel: Escape and the close box continue with the choice made.
void getQuesHeaderScrn::reject()
{
    // accept() does not come back through reject(), so this cannot loop.
    contBtn_MouseUp();
}

void getQuesHeaderScrn::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    const QImage back = Resources::picture(QStringLiteral("CustomGrayBkg"));
    // The picture is stretched over the whole dialog; if it cannot be loaded, the ordinary window
    // background remains.
    if (!back.isNull())
        g.drawImage(rect(), back, back.rect());
}
