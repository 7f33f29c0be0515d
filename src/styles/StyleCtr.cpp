/*
 * Builds the style bar and runs it in both directions: user actions leave as signals, and
 * setStyleCtrls writes a given style back into the controls. The flag prohibitAction separates the
 * two, so showing a style does not come back as a request to change it. The macro buttons form a
 * second path: a right press stores the button's index in whichMacroSet and asks for the palette,
 * addMacro puts a text on that button and marks the set dirty, and Event_Close stores the set in
 * the preferences when the host window closes or the bar is destroyed.
 */
#include "styles/StyleCtr.h"
#include "app/Globals.h"
#include "app/MacroSet.h"
#include "app/vdrPrefs.h"
#include "platform/Prompter.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ControlTable.h"
#include "styles/MacroButton.h"
#include "styles/StylePictures.h"

#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QToolButton>

namespace {
constexpr int kMacroLeft = 680;
constexpr int kMacroStep = 28;

// A small bevelled button with a black caption that never takes the focus.
std::function<QWidget *(QWidget *)> bevel(bool toggles, bool italic = false, bool underline = false)
{
    // The settings are captured by value because this function runs after bevel has returned;
    // references to its parameters would dangle.
    return [=](QWidget *parent) -> QWidget * {
        auto *b = new QToolButton(parent);
        b->setCheckable(toggles);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        QFont f = b->font();
        f.setItalic(italic);
        f.setUnderline(underline);
        b->setFont(f);
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, Qt::black);
        b->setPalette(p);
        return b;
    };
}

// A transparent one-line label in near-white, for the bar's dark background.
QWidget *barLabel(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setTextFormat(Qt::PlainText);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(255, 254, 254));
    l->setPalette(p);
    return l;
}

// Gives the key form of a font name, so that "Times New Roman" and "TimesNewRoman" find the same
// row in fontDict.
QString withoutBlanks(QString name)
{
    return name.remove(QLatin1Char(' '));
}
} // namespace

// The table has to be built first, since the accessors used for the connections and the fills look
// the controls up in it.
StyleCtr::StyleCtr(QWidget *parent) : QWidget(parent)
{
    resize(900, 40);
    m_controls = new ControlTable(this, QSize(900, 40));
    m_controls->build({
        {"boldBtn", bevel(true), QRect(46, 10, 22, 22), Lock::TopLeft, QStringLiteral("B"), 0, true},
        {"plainBtn", bevel(false), QRect(16, 10, 22, 22), Lock::TopLeft, QStringLiteral("T")},
        {"italicBtn", bevel(true, true), QRect(76, 10, 22, 22), Lock::TopLeft, QStringLiteral("I")},
        {"uLineBtn", bevel(true, false, true), QRect(106, 10, 22, 22), Lock::TopLeft, QStringLiteral("U")},
        {"StaticText1", barLabel, QRect(152, 11, 40, 20), Lock::TopLeft, QStringLiteral("Font")},
        {"fontMenu", make<QComboBox>(), QRect(195, 11, 140, 20)},
        {"StaticText2", barLabel, QRect(347, 10, 36, 20), Lock::TopLeft, QStringLiteral("Size")},
        {"sizeMenu", make<QComboBox>(), QRect(388, 11, 64, 20)},
        {"StaticText3", barLabel, QRect(474, 11, 40, 20), Lock::TopLeft, QStringLiteral("Color")},
        {"specCharBtn", bevel(false), QRect(600, 10, 64, 22), Lock::TopLeft, QStringLiteral("All Chars"), 10},
        {"macroBtn", [](QWidget *p) { return new MacroButton(0, p); }, QRect(kMacroLeft, 14, 24, 24), Lock::TopLeft,
         QStringLiteral("A")},
        {"smInstrFld", barLabel, QRect(676, 0, 219, 14), Lock::TopLeft,
         QStringLiteral("Macro Characters : right-click to set"), 9},
        {"colorSel", make<Canvas>(), QRect(526, 10, 40, 20)},
    });
    // The table's button becomes entry 0. The rest are appended in index order by addMacroBtns, so
    // a button's index is also its position in m_macros.
    m_macros << m_controls->get<MacroButton>(QStringLiteral("macroBtn"));
    // Like the style buttons, the two menus leave the focus (and the caret with the style
    // chosen for what is typed next) in the text.
    fontMenu()->setFocusPolicy(Qt::NoFocus);
    sizeMenu()->setFocusPolicy(Qt::NoFocus);

    connect(boldBtn(), &QToolButton::clicked, this, &StyleCtr::boldBtn_Action);
    connect(plainBtn(), &QToolButton::clicked, this, &StyleCtr::plainBtn_Action);
    connect(italicBtn(), &QToolButton::clicked, this, &StyleCtr::italicBtn_Action);
    connect(uLineBtn(), &QToolButton::clicked, this, &StyleCtr::uLineBtn_Action);
    // currentIndexChanged fires for changes made by code as well, which is why its slot checks
    // prohibitAction; activated fires only for a pick by the user, even of the row already shown.
    connect(fontMenu(), &QComboBox::currentIndexChanged, this, &StyleCtr::fontMenu_Change);
    connect(fontMenu(), &QComboBox::activated, this, &StyleCtr::fontMenu_Activated);
    connect(sizeMenu(), &QComboBox::currentIndexChanged, this, &StyleCtr::sizeMenu_Change);
    connect(specCharBtn(), &QToolButton::clicked, this, &StyleCtr::specCharBtn_Action);
    connect(colorSel(), &Canvas::Paint, this, &StyleCtr::colorSel_Paint);
    connect(colorSel(), &Canvas::MouseUp, this, &StyleCtr::colorSel_MouseUp);
    connect(m_macros.first(), &MacroButton::Action, this, &StyleCtr::macroBtn_Action);
    connect(m_macros.first(), &MacroButton::ContextClick, this, &StyleCtr::macroBtn_MouseDown);

    fontMenu_Open();
    sizeMenu_Open();
    colorSel_Open();
    Event_Open();
}

// The child buttons still exist at this point, so their texts can be read. If the window's closing
// has already stored the macros, the dirty flag is down and nothing happens.
StyleCtr::~StyleCtr()
{
    Event_Close();
}

// Like the accessors below, this looks the control up by its name at each call, so the string must
// match the one given to build.
QToolButton *StyleCtr::boldBtn() const
{
    return m_controls->get<QToolButton>(QStringLiteral("boldBtn"));
}
QToolButton *StyleCtr::plainBtn() const
{
    return m_controls->get<QToolButton>(QStringLiteral("plainBtn"));
}
QToolButton *StyleCtr::italicBtn() const
{
    return m_controls->get<QToolButton>(QStringLiteral("italicBtn"));
}
QToolButton *StyleCtr::uLineBtn() const
{
    return m_controls->get<QToolButton>(QStringLiteral("uLineBtn"));
}
QLabel *StyleCtr::StaticText1() const
{
    return m_controls->get<QLabel>(QStringLiteral("StaticText1"));
}
QComboBox *StyleCtr::fontMenu() const
{
    return m_controls->get<QComboBox>(QStringLiteral("fontMenu"));
}
QLabel *StyleCtr::StaticText2() const
{
    return m_controls->get<QLabel>(QStringLiteral("StaticText2"));
}
QComboBox *StyleCtr::sizeMenu() const
{
    return m_controls->get<QComboBox>(QStringLiteral("sizeMenu"));
}
QLabel *StyleCtr::StaticText3() const
{
    return m_controls->get<QLabel>(QStringLiteral("StaticText3"));
}
QToolButton *StyleCtr::specCharBtn() const
{
    return m_controls->get<QToolButton>(QStringLiteral("specCharBtn"));
}
QLabel *StyleCtr::smInstrFld() const
{
    return m_controls->get<QLabel>(QStringLiteral("smInstrFld"));
}
Canvas *StyleCtr::colorSel() const
{
    return m_controls->get<Canvas>(QStringLiteral("colorSel"));
}

// An index outside the list gives null, so the result needs a check before use.
MacroButton *StyleCtr::macroBtn(int index) const
{
    return index >= 0 && index < m_macros.size() ? m_macros.at(index) : nullptr;
}

// ---- Opening -----------------------------------------------------------------------

void StyleCtr::fontMenu_Open()
{
    // Filling the menu is not a choice of the user: it raises no setFont.
    const QSignalBlocker quiet(fontMenu());
    fontDict.clear();
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families) {
        fontMenu()->addItem(family);
        // The value is the row just added. Of two families whose names differ only in blanks, the
        // later one keeps the key.
        fontDict.insert(withoutBlanks(family), fontMenu()->count() - 1);
    }
    // The first item added to an empty combo box becomes current by itself; -1 leaves the box
    // blank until a style is shown.
    fontMenu()->setCurrentIndex(-1);
}

void StyleCtr::sizeMenu_Open()
{
    const QSignalBlocker quiet(sizeMenu());
    for (const char *s : {"9", "10", "11", "12", "14", "18", "24", "32", "48"})
        sizeMenu()->addItem(QString::fromLatin1(s));
    sizeMenu()->setCurrentIndex(-1);
}

void StyleCtr::colorSel_Open()
{
    curColor = Qt::black;
}

void StyleCtr::Event_Open()
{
    addMacroBtns();
}

void StyleCtr::addMacroBtns()
{
    QStringList parts;
    if (Globals::gPrefs) {
        parts = MacroSet::load(*Globals::gPrefs);
    } else {
        // Without global preferences a temporary object supplies the default set, so the buttons
        // still get their captions.
        vdrPrefs defaults{vdrPrefs::NoLoad{}};
        defaults.initMacroSet();
        parts = MacroSet::split(defaults.prMacroSet);
    }
    m_macros.first()->setText(parts.value(0));
    // Button 0 already exists. A set with fewer parts than buttons leaves the remaining captions
    // empty, since value(i) returns an empty string past the end.
    for (int i = 1; i < MacroSet::kCount; ++i) {
        auto *b = new MacroButton(i, this);
        b->setGeometry(kMacroLeft + kMacroStep * i, 14, 24, 24);
        b->setFont(m_macros.first()->font());
        b->setPalette(m_macros.first()->palette());
        b->setText(parts.value(i));
        connect(b, &MacroButton::Action, this, &StyleCtr::macroBtn_Action);
        connect(b, &MacroButton::ContextClick, this, &StyleCtr::macroBtn_MouseDown);
        m_macros << b;
    }
}

// ---- Style controls -----------------------------------------------------------------

void StyleCtr::boldBtn_Action()
{
    flipStyle(boldBtn());
}
void StyleCtr::italicBtn_Action()
{
    flipStyle(italicBtn());
}
void StyleCtr::uLineBtn_Action()
{
    flipStyle(uLineBtn());
}

// Tells the style by comparing pointers; whatever is neither the bold nor the italic button counts
// as underline.
void StyleCtr::flipStyle(QToolButton *button)
{
    // The click has flipped the button already; the event only says which style.
    if (prohibitAction)
        return;
    if (button == boldBtn())
        Q_EMIT setBold();
    else if (button == italicBtn())
        Q_EMIT setItalic();
    else
        Q_EMIT setUline();
}

void StyleCtr::plainBtn_Action()
{
    if (prohibitAction)
        return;
    Q_EMIT setPlain();
    // setChecked does not raise clicked, so releasing the three buttons sends no further style
    // signals after setPlain.
    boldBtn()->setChecked(false);
    italicBtn()->setChecked(false);
    uLineBtn()->setChecked(false);
}

void StyleCtr::fontMenu_Change()
{
    // Row -1 means that no family is shown, so there is no name to send.
    if (prohibitAction || fontMenu()->currentIndex() < 0)
        return;
    // The shown family is now the user's own choice. Clearing the flag here also prevents a double
    // signal: when a pick changes the row, this slot runs first, and fontMenu_Activated then finds
    // the flag down.
    m_substituteShown = false;
    Q_EMIT setFont(fontMenu()->currentText());
}

void StyleCtr::fontMenu_Activated()
{
    // Picking the row already shown changes no index; when that row only stands in
    // for a missing font, the pick is still the user's choice of that family.
    if (m_substituteShown)
        fontMenu_Change();
}

void StyleCtr::sizeMenu_Change()
{
    if (prohibitAction || sizeMenu()->currentIndex() < 0)
        return;
    Q_EMIT setSize(sizeMenu()->currentText().toInt());
}

void StyleCtr::specCharBtn_Action()
{
    // The flag tells two requests apart: false here, true when a macro button is waiting for a
    // text.
    Q_EMIT showSpec(false);
}

// ---- Colour well ----------------------------------------------------------------------

void StyleCtr::colorSel_Paint(QPainter &g)
{
    // The well draws straight from curColor, so code that changes the colour must also call
    // update() on the canvas.
    g.fillRect(colorSel()->rect(), curColor);
}

void StyleCtr::colorSel_MouseUp(int, int)
{
    if (prohibitAction)
        return;
    const std::optional<QColor> chosen =
        Prompter::instance().chooseColor(QStringLiteral("Choose a Text Color"), Qt::white);
    // On cancel curColor stays as it was and no signal goes out.
    if (!chosen)
        return;
    curColor = *chosen;
    colorSel()->update();
    Q_EMIT setColor(curColor);
}

void StyleCtr::setColorVis(bool visible)
{
    colorSel()->setVisible(visible);
    update();
}

// ---- Macros ------------------------------------------------------------------------------

void StyleCtr::macroBtn_Action(int index)
{
    Q_EMIT macroClicked(index);
}

// Only one button can wait at a time: a second right press before a text arrives moves the target
// to the newer button.
void StyleCtr::macroBtn_MouseDown(int index)
{
    whichMacroSet = index;
    Q_EMIT showSpec(true);
}

// Returns true only when the text was put on a button. After a success no button is waiting, so
// the next text is refused until another right press names a target.
bool StyleCtr::addMacro(const QString &text)
{
    if (whichMacroSet < 0 || whichMacroSet >= m_macros.size())
        return false;
    // A blank would split the stored set; other white space and control characters
    // would make buttons nobody can read. The button keeps waiting for a usable text.
    if (!MacroSet::isAcceptable(text))
        return false;
    m_macros.at(whichMacroSet)->setText(text);
    macroSetDirty = true;
    whichMacroSet = -1;
    return true;
}

// May run several times in the bar's life. The dirty flag makes repeated calls harmless, and a
// macro set after one call raises it again for the next.
void StyleCtr::Event_Close()
{
    if (!macroSetDirty || !Globals::gPrefs)
        return;
    QStringList texts;
    // The texts are joined in button order, the order in which addMacroBtns hands the stored parts
    // out again.
    for (const MacroButton *b : std::as_const(m_macros))
        texts << b->text();
    Globals::gPrefs->prMacroSet = MacroSet::join(texts);
    Globals::gPrefs->prefFileDirty = true;
    macroSetDirty = false;
}

// ---- Showing a style ------------------------------------------------------------------------

void StyleCtr::setStyleCtrls(const QString &fontName, bool bold, bool italic, bool underline, const QVariant &colour,
                             int size)
{
    // Must be set before a control is touched: setCurrentIndex below raises currentIndexChanged,
    // and the menu slots would send the displayed font and size out as if the user had chosen
    // them.
    prohibitAction = true;
    // Lowers the flag on every way out, including an exception; left up, it would silence the
    // style controls for good.
    const auto done = qScopeGuard([this] { prohibitAction = false; });
    try {
        // Only the part before the first hyphen counts: "Times New Roman-Bold" gives the key
        // "TimesNewRoman". Weight and slant arrive as separate arguments.
        const QString key = withoutBlanks(fontName.section(QLatin1Char('-'), 0, 0));
        int fontRow = fontDict.value(key, -1);
        // A font this system lacks is drawn in the family the font database puts in its
        // place: the box names that family, so it never stands empty. The text keeps its name.
        m_substituteShown = false;
        if (fontRow < 0 && !key.isEmpty()) {
            fontRow =
                fontDict.value(withoutBlanks(QFontInfo(QFont(fontName.section(QLatin1Char('-'), 0, 0))).family()), -1);
            m_substituteShown = fontRow >= 0;
        }
        // The row is -1, which blanks the box, for an empty name or when the substitute family is
        // not in fontDict either.
        fontMenu()->setCurrentIndex(fontRow);

        const auto show = [](QToolButton *b, bool on) {
            if (b->isChecked() != on)
                b->setChecked(on);
        };
        show(boldBtn(), bold);
        show(italicBtn(), italic);
        show(uLineBtn(), underline);

        // The whole text has to match, so a size of 1 does not select "10".
        const int row = sizeMenu()->findText(QString::number(size), Qt::MatchExactly);
        if (row >= 0)
            sizeMenu()->setCurrentIndex(row);

        // A variant that holds no colour yields an invalid QColor, which is shown as black.
        const QColor c = colour.value<QColor>();
        curColor = c.isValid() ? c : QColor(Qt::black);
        colorSel()->update();
    } catch (...) {
        // The controls already updated keep their new state; the caller is not disturbed.
    }
}

// ---- Painting and closing ---------------------------------------------------------------------

void StyleCtr::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    const QImage bkg = StylePictures::picture(QStringLiteral("NameBtnBkg"));
    // The whole picture is stretched to the bar's current size.
    g.drawImage(rect(), bkg, bkg.rect());
}

void StyleCtr::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The host window's closing is the bar's closing: that is when the macros are written.
    QWidget *w = window();
    // Showing the bar again in the same window installs nothing new; after a move to another
    // window the filter goes along, so the old window's closing no longer counts. A bar that is
    // its own window is not watched.
    if (w != this && w != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = w;
        w->installEventFilter(this);
    }
}

// Only listens: the event is passed on, so closing proceeds as usual. The filter runs before the
// window handles the event, so the macros are stored even if the window then refuses to close.
bool StyleCtr::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Close)
        Event_Close();
    return QWidget::eventFilter(watched, event);
}
