/*
 * Collects a paper size and four margins in inches, and refuses a combination that leaves too
 * little room for text. The constructor builds the controls and fills them from its arguments;
 * picking a menu row stores that paper's width and height, which verifyFields later sets against
 * the margins. Apply closes the dialog only when that check passes. getMargins() reads the fields
 * whether or not they were applied, so getResult() has to be asked first.
 */
#include "printing/DocumentMarginsWindow.h"

#include "platform/Prompter.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {
// The text a page must keep between its margins, each way, in inches.
constexpr double kMinTextInches = 1.0;

QLabel *label(QWidget *parent, const QString &text, const QRect &r)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(r);
    return l;
}
} // namespace

const QList<DocumentMarginsWindow::PageSize> &DocumentMarginsWindow::pageSizes()
{
    static const QList<PageSize> sizes{{"A4 (8.27 x 11.69)", 8.27, 11.69},
                                       {"US Letter (8.50 x 11.00)", 8.5, 11.0},
                                       {"US legal (8.50 x 14.00)", 8.5, 14.0}};
    return sizes;
}

DocumentMarginsWindow::DocumentMarginsWindow(double left, double right, double top, double bottom, int pageSize,
                                             QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("DocumentMarginsWindow"));
    setWindowTitle(QStringLiteral("Margins"));
    setFixedSize(331, 222);
    setModal(true);

    label(this, QStringLiteral("Page Margins:"), QRect(20, 14, 94, 20))
        ->setObjectName(QStringLiteral("PageMarginLabel"));
    m_menu = new QComboBox(this);
    m_menu->setObjectName(QStringLiteral("PageMarginMenu"));
    m_menu->setGeometry(116, 13, 195, 20);
    for (const PageSize &p : pageSizes())
        m_menu->addItem(QString::fromLatin1(p.caption));
    auto *group = new QGroupBox(QStringLiteral("Document Margins"), this);
    group->setObjectName(QStringLiteral("DocumentGroupbox"));
    group->setGeometry(20, 58, 291, 111);

    // Two digits, the locale's decimal separator, two digits: no sign, no letters, no third decimal.
    const QString sep = QRegularExpression::escape(QLocale().decimalPoint());
    // The separator is escaped because a bare "." would match any character. Every part is
    // optional, so an empty field or a lone separator can be typed too; getMargins reads both as
    // 0. The longest text, such as "12.34", is the five characters the field's maximum length
    // allows.
    const QRegularExpression mask(QStringLiteral("\\d{0,2}(%1\\d{0,2})?").arg(sep));
    auto field = [&](const char *name, const QString &caption, const char *labelName, QRect labelAt, QRect at) {
        // The rectangles are given in the dialog's coordinates, while the children are placed
        // relative to the group box at (20, 58). The Left field at (81, 92) thus lands at (61, 34)
        // inside the box. If the box moves, both offsets must follow.
        label(group, caption, labelAt.translated(-20, -58))->setObjectName(QString::fromLatin1(labelName));
        auto *f = new QLineEdit(group);
        f->setObjectName(QString::fromLatin1(name));
        f->setGeometry(at.translated(-20, -58));
        f->setMaxLength(5);
        f->setValidator(new QRegularExpressionValidator(mask, f));
        return f;
    };
    m_left = field("LeftField", QStringLiteral("Left:"), "LeftLabel", QRect(39, 92, 30, 20), QRect(81, 92, 53, 22));
    m_right =
        field("RightField", QStringLiteral("Right:"), "RightLabel", QRect(179, 92, 45, 20), QRect(236, 93, 53, 22));
    m_top = field("TopField", QStringLiteral("Top:"), "TopLabel", QRect(39, 134, 30, 20), QRect(81, 133, 53, 22));
    m_bottom = field("BottomField", QStringLiteral("Bottom:"), "BottomLabel", QRect(165, 133, 59, 20),
                     QRect(236, 131, 53, 22));

    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_cancel->setGeometry(139, 182, 80, 20);
    // An auto-default button becomes the default one while it has the focus. Turned off here, so
    // that Return still presses Apply when the focus is on Cancel.
    m_cancel->setAutoDefault(false);
    m_apply = new QPushButton(QStringLiteral("Apply"), this);
    m_apply->setObjectName(QStringLiteral("ApplyButton"));
    m_apply->setGeometry(231, 182, 80, 20);
    m_apply->setDefault(true);
    setTabOrder(m_left, m_right);
    setTabOrder(m_right, m_top);
    setTabOrder(m_top, m_bottom);
    setTabOrder(m_bottom, m_apply);
    setTabOrder(m_apply, m_cancel);
    setTabOrder(m_cancel, m_menu);
    connect(m_apply, &QPushButton::clicked, this, &DocumentMarginsWindow::ApplyButton_Action);
    connect(m_cancel, &QPushButton::clicked, this, &DocumentMarginsWindow::CancelButton_Action);
    connect(m_menu, &QComboBox::currentIndexChanged, this, [this](int row) { selectPageSize(row); });

    m_menu->setCurrentIndex(pageSize);
    // Called directly because the signal does not come when the row stays the same: filling the
    // menu has already made row 0 current, so setting 0 again emits nothing. The page would then
    // keep the initial 8.5 x 11 although the menu shows A4.
    selectPageSize(pageSize);
    const QLocale here;
    m_left->setText(here.toString(left, 'f', 2));
    m_right->setText(here.toString(right, 'f', 2));
    m_top->setText(here.toString(top, 'f', 2));
    m_bottom->setText(here.toString(bottom, 'f', 2));
    m_left->setFocus();
}

QLineEdit *DocumentMarginsWindow::field(const char *name) const
{
    // Searches by object name through the nested children as well, so it finds fields inside the
    // group box; a name that no line edit carries gives null.
    return findChild<QLineEdit *>(QString::fromLatin1(name));
}

void DocumentMarginsWindow::getMargins(double &left, double &right, double &top, double &bottom, int &pageSize) const
{
    const QLocale here;
    auto read = [&here](const QLineEdit *f) {
        bool ok = false;
        const double v = here.toDouble(f->text(), &ok);
        // Text that is no number counts as a margin of 0, so an empty field passes the check as no
        // margin at all.
        return ok ? v : 0.0;
    };
    left = read(m_left);
    right = read(m_right);
    top = read(m_top);
    bottom = read(m_bottom);
    pageSize = m_menu->currentIndex();
}

void DocumentMarginsWindow::selectPageSize(int row)
{
    // A row outside the table, such as the -1 of a menu with nothing selected, leaves the last
    // width and height in force.
    if (row < 0 || row >= pageSizes().size())
        return;
    m_pageWidth = pageSizes().at(row).width;
    m_pageHeight = pageSizes().at(row).height;
}

// A page must keep an inch of text across and down: margins that leave less
// (or none at all) would lay the document out in a sliver or not at all.
bool DocumentMarginsWindow::verifyFields() const
{
    double left, right, top, bottom;
    int row;
    getMargins(left, right, top, bottom, row);
    // Decimal inches are not exact in binary, so a remainder of exactly one inch may come out a
    // hair below 1; the slack lets it pass. On Letter paper, 3.75 left and 3.75 right leave 8.5 -
    // 7.5 = 1 inch and are accepted, while 3.75 and 3.76 leave 0.99 and are refused.
    constexpr double slack = 1e-9;
    if (m_pageWidth - (left + right) < kMinTextInches - slack)
        return false;
    return m_pageHeight - (top + bottom) >= kMinTextInches - slack;
}

void DocumentMarginsWindow::ApplyButton_Action()
{
    if (!verifyFields()) {
        Prompter::instance().beep();
        return;
    }
    // Set only after the check, and before accept() ends the dialog, so that the result is ready
    // for whoever waits on it.
    m_result = true;
    accept();
}

void DocumentMarginsWindow::CancelButton_Action()
{
    m_result = false;
    reject();
}

// Escape cancels, leaving the margins as they were: a key that means "never mind" must not
// apply what was half typed. Return presses Apply, the default button.
void DocumentMarginsWindow::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        CancelButton_Action();
        return;
    }
    QDialog::keyPressEvent(e);
}
