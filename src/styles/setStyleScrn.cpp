/*
 * Edits the default text style through a modal window whose controls work directly on the
 * six-field list held by Globals::gPrefs, which must exist before the window is built. The
 * constructor builds the controls, pads the list and fills the menus; the first show then starts a
 * timer that copies the list into the controls and the sample. After that a control's handler
 * writes its field and restyles the sample. Each restyling goes through styleSample(), which ends
 * by refitting the sample, the buttons and the window height.
 */
#include "styles/setStyleScrn.h"
#include "app/Globals.h"
#include "app/StyleRecord.h"
#include "app/vdrPrefs.h"
#include "controls/newCnvBtn.h"
#include "platform/Fonts.h"
#include "platform/Prompter.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ControlTable.h"
#include "styles/StylePictures.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <memory>

namespace {
constexpr int kFieldCount = 6;
// Positions in the list that fields() returns. Colour, the last, is index 5, so the list must hold
// kFieldCount entries before these are used.
enum Field { Font = 0, Bold, Italic, Underline, Size, Colour };

std::function<QWidget *(QWidget *)> styleToggle(bool italic, bool underline)
{
    return [=](QWidget *parent) -> QWidget * {
        auto *b = new QToolButton(parent);
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        QFont f = b->font();
        f.setItalic(italic);
        f.setUnderline(underline);
        b->setFont(f);
        return b;
    };
}

QWidget *plainLabel(QWidget *parent, Qt::Alignment align, bool wrap)
{
    auto *l = new QLabel(parent);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setWordWrap(wrap);
    return l;
}

// Shrinks a label's font until its text fits its width: the installed fonts run wider than the design's.
void fitToWidth(QLabel *label)
{
    QFont f = label->font();
    // Goes down one size at a time and stops at 9 even when the text is still too wide: from 12 it
    // can reach 11, 10 or 9.
    while (Fonts::size(f) > 9 && QFontMetrics(f).horizontalAdvance(label->text()) > label->width())
        Fonts::setSize(f, Fonts::size(f) - 1);
    label->setFont(f);
}

QWidget *sampleField(QWidget *parent)
{
    auto *f = new QTextEdit(parent);
    f->setFrameShape(QFrame::Box);
    f->setLineWidth(1);
    // No scroll bars are needed, as fitSample() makes the field tall enough for its wrapped text;
    // a bar would also narrow the width that method measures with.
    f->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f->setLineWrapMode(QTextEdit::WidgetWidth);
    f->setAcceptRichText(false);
    f->document()->setDocumentMargin(2);
    QPalette p = f->palette();
    p.setColor(QPalette::Base, Qt::white);
    f->setPalette(p);
    return f;
}
} // namespace

// A QPointer empties itself when the window is destroyed, so instance() needs no separate clean-up
// to know that none is open.
QPointer<setStyleScrn> setStyleScrn::s_open;

setStyleScrn::setStyleScrn(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint)
{
    s_open = this;
    setWindowTitle(QStringLiteral("Set Default Style"));
    setModal(true);
    setFixedSize(500, 323);
    m_controls = new ControlTable(this, size());
    m_controls->build({
        {"StaticText1", [](QWidget *p) { return plainLabel(p, Qt::AlignLeft, true); }, QRect(40, 28, 420, 40),
         Lock::TopLeft,
         QStringLiteral("Choose a default style for question and answer fields. You can still make changes on a "
                        "case-by-case basis.")},
        {"StaticText2", [](QWidget *p) { return plainLabel(p, Qt::AlignLeft, false); }, QRect(364, 90, 88, 20),
         Lock::TopLeft, QStringLiteral("Default Font:"), 12},
        {"FontMenu", make<QComboBox>(), QRect(330, 113, 150, 20), Lock::TopLeft, QString(), 12},
        {"boldBtn", styleToggle(false, false), QRect(44, 98, 32, 32), Lock::TopLeft, QStringLiteral("B"), 18, true},
        {"italicBtn", styleToggle(true, false), QRect(94, 98, 32, 32), Lock::TopLeft, QStringLiteral("I"), 18},
        {"UlineBtn", styleToggle(false, true), QRect(144, 98, 32, 32), Lock::TopLeft, QStringLiteral("U"), 18},
        {"StaticText3", [](QWidget *p) { return plainLabel(p, Qt::AlignHCenter, false); }, QRect(209, 90, 100, 20),
         Lock::TopLeft, QStringLiteral("Default Color")},
        {"sampleFld", sampleField, QRect(50, 177, 302, 22), Lock::TopLeft,
         QStringLiteral("This is the way your text will look.")},
        {"sizeMenu", make<QComboBox>(), QRect(400, 177, 80, 20)},
        {"StaticText4", [](QWidget *p) { return plainLabel(p, Qt::AlignHCenter, false); }, QRect(400, 151, 80, 20),
         Lock::TopLeft, QStringLiteral("Size")},
        {"defaultBtn", make<newCnvBtn>(), QRect(50, 268, 120, 29)},
        {"saveBtn", make<newCnvBtn>(), QRect(340, 268, 120, 29)},
        {"colorCnv", make<Canvas>(), QRect(229, 113, 60, 20)},
    });
    // Needs the label's text and width, so it comes after the table is built.
    fitToWidth(StaticText2());
    m_openTimer = new QTimer(this);
    m_openTimer->setObjectName(QStringLiteral("openTimer"));
    m_openTimer->setSingleShot(true);
    m_openTimer->setInterval(300);

    connect(FontMenu(), &QComboBox::currentIndexChanged, this, &setStyleScrn::FontMenu_Change);
    connect(boldBtn(), &QToolButton::clicked, this, &setStyleScrn::boldBtn_Action);
    connect(italicBtn(), &QToolButton::clicked, this, &setStyleScrn::italicBtn_Action);
    connect(UlineBtn(), &QToolButton::clicked, this, &setStyleScrn::UlineBtn_Action);
    connect(sizeMenu(), &QComboBox::currentIndexChanged, this, &setStyleScrn::sizeMenu_Change);
    connect(m_openTimer, &QTimer::timeout, this, &setStyleScrn::openTimer_Action);
    connect(defaultBtn(), &newCnvBtn::Open, this, &setStyleScrn::defaultBtn_Open);
    connect(defaultBtn(), &newCnvBtn::MouseUp, this, &setStyleScrn::defaultBtn_MouseUp);
    connect(saveBtn(), &newCnvBtn::Open, this, &setStyleScrn::saveBtn_Open);
    connect(saveBtn(), &newCnvBtn::MouseUp, this, &setStyleScrn::saveBtn_MouseUp);
    connect(colorCnv(), &Canvas::MouseUp, this, &setStyleScrn::colorCnv_MouseUp);
    connect(colorCnv(), &Canvas::Paint, this, &setStyleScrn::colorCnv_Paint);

    // The padding must come first: FontMenu_Open() reads the Font field, which would be out of
    // range in an empty list. The handlers are already connected by now, so both menu fillers
    // block their menu's signals.
    Event_Open();
    FontMenu_Open();
    sizeMenu_Open();
}

setStyleScrn::~setStyleScrn() = default;

setStyleScrn *setStyleScrn::instance()
{
    if (!s_open) {
        // The constructor puts the new window in s_open, which the return below hands out. The
        // window is not shown here, and closing it deletes it.
        auto *w = new setStyleScrn;
        w->setAttribute(Qt::WA_DeleteOnClose);
    }
    return s_open;
}

QLabel *setStyleScrn::StaticText1() const
{
    return m_controls->get<QLabel>(QStringLiteral("StaticText1"));
}
QLabel *setStyleScrn::StaticText2() const
{
    return m_controls->get<QLabel>(QStringLiteral("StaticText2"));
}
QComboBox *setStyleScrn::FontMenu() const
{
    return m_controls->get<QComboBox>(QStringLiteral("FontMenu"));
}
QToolButton *setStyleScrn::boldBtn() const
{
    return m_controls->get<QToolButton>(QStringLiteral("boldBtn"));
}
QToolButton *setStyleScrn::italicBtn() const
{
    return m_controls->get<QToolButton>(QStringLiteral("italicBtn"));
}
QToolButton *setStyleScrn::UlineBtn() const
{
    return m_controls->get<QToolButton>(QStringLiteral("UlineBtn"));
}
QLabel *setStyleScrn::StaticText3() const
{
    return m_controls->get<QLabel>(QStringLiteral("StaticText3"));
}
QTextEdit *setStyleScrn::sampleFld() const
{
    return m_controls->get<QTextEdit>(QStringLiteral("sampleFld"));
}
QComboBox *setStyleScrn::sizeMenu() const
{
    return m_controls->get<QComboBox>(QStringLiteral("sizeMenu"));
}
QLabel *setStyleScrn::StaticText4() const
{
    return m_controls->get<QLabel>(QStringLiteral("StaticText4"));
}
newCnvBtn *setStyleScrn::defaultBtn() const
{
    return m_controls->get<newCnvBtn>(QStringLiteral("defaultBtn"));
}
newCnvBtn *setStyleScrn::saveBtn() const
{
    return m_controls->get<newCnvBtn>(QStringLiteral("saveBtn"));
}
Canvas *setStyleScrn::colorCnv() const
{
    return m_controls->get<Canvas>(QStringLiteral("colorCnv"));
}

QStringList &setStyleScrn::fields() const
{
    // Looked up each time: "Use Defaults" replaces the list the preferences hold.
    return Globals::gPrefs->getSettings();
}

// ---- Opening ------------------------------------------------------------------------------

void setStyleScrn::Event_Open()
{
    // Every step below reads six fields; a short record gets empty ones.
    while (fields().size() < kFieldCount)
        fields() << QString();
}

void setStyleScrn::FontMenu_Open()
{
    // Filling the menu must not write a font into the record.
    const QSignalBlocker quiet(FontMenu());
    for (const QString &family : QFontDatabase::families())
        FontMenu()->addItem(family);
    selectFont(fields().at(Font));
}

void setStyleScrn::sizeMenu_Open()
{
    // The first item added to an empty combo box becomes current; unblocked, that would run
    // sizeMenu_Change() and write 9 into the Size field.
    const QSignalBlocker quiet(sizeMenu());
    for (const char *s : {"9", "10", "11", "12", "14", "18", "24", "36"})
        sizeMenu()->addItem(QString::fromLatin1(s));
    sizeMenu()->setCurrentIndex(-1);
}

void setStyleScrn::defaultBtn_Open()
{
    defaultBtn()->setCaption(QStringLiteral("Use Defaults"), false, 0, false);
}

void setStyleScrn::saveBtn_Open()
{
    saveBtn()->setCaption(QStringLiteral("Save"), true, 0, false);
}

void setStyleScrn::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A window can be shown again after being hidden; only the first showing starts the timer that
    // loads the settings.
    if (!m_opened) {
        m_opened = true;
        m_openTimer->start();
    }
}

void setStyleScrn::openTimer_Action()
{
    applySettings();
}

// Leaves the font menu alone, since FontMenu_Open() has already selected the stored family.
// Nothing is written back into the list.
void setStyleScrn::applySettings()
{
    setSampleFont(fields().at(Font));
    showFlags();
    curColor = StyleRecord::colourFromText(fields().at(Colour));
    showColour();
    // A stored "12" matches row 3. A size that is not in the menu, such as "13", gives -1 and the
    // menu keeps its row, while the sample is still sized from the stored text.
    const int row = sizeMenu()->findText(fields().at(Size), Qt::MatchExactly);
    if (row >= 0) {
        const QSignalBlocker quiet(sizeMenu());
        sizeMenu()->setCurrentIndex(row);
    }
    setSampleSize(StyleRecord::sizeFromText(fields().at(Size)));
}

// ---- Controls ---------------------------------------------------------------------------------

void setStyleScrn::FontMenu_Change()
{
    // Row -1 means no selection; going on would overwrite the stored family with an empty name.
    if (FontMenu()->currentIndex() < 0)
        return;
    fields()[Font] = FontMenu()->currentText();
    setSampleFont(fields().at(Font));
}

// The button has already toggled itself when clicked arrives, so isChecked() is the new state.
// showFlags() then reads the field back; its setChecked() calls do not raise clicked, so the
// handler is not entered again.
void setStyleScrn::boldBtn_Action()
{
    fields()[Bold] = StyleRecord::flagText(boldBtn()->isChecked());
    showFlags();
}

void setStyleScrn::italicBtn_Action()
{
    fields()[Italic] = StyleRecord::flagText(italicBtn()->isChecked());
    showFlags();
}

void setStyleScrn::UlineBtn_Action()
{
    fields()[Underline] = StyleRecord::flagText(UlineBtn()->isChecked());
    showFlags();
}

void setStyleScrn::sizeMenu_Change()
{
    if (sizeMenu()->currentIndex() < 0)
        return;
    fields()[Size] = sizeMenu()->currentText();
    setSampleSize(StyleRecord::sizeFromText(fields().at(Size)));
}

void setStyleScrn::colorCnv_MouseUp(int, int)
{
    const std::optional<QColor> chosen =
        Prompter::instance().chooseColor(QStringLiteral("Choose a Text Color"), Qt::white);
    if (!chosen)
        return; // cancelled: the colour stays what it was
    curColor = *chosen;
    fields()[Colour] = StyleRecord::colourText(curColor);
    showColour();
}

void setStyleScrn::colorCnv_Paint(QPainter &g)
{
    g.fillRect(colorCnv()->rect(), curColor);
}

// Takes effect at once, without waiting for Save: the default record, the live list and the dirty
// flag change first, then the controls and the sample follow.
void setStyleScrn::defaultBtn_MouseUp(int, int)
{
    defaultBtn()->hndlMouseUp();
    vdrPrefs &prefs = *Globals::gPrefs;
    prefs.prDefStyle = prefs.resetDefStyl();
    // This replaces the list that Event_Open() padded, so the default record has to supply all six
    // fields itself.
    prefs.settings = StyleRecord::split(prefs.prDefStyle);
    prefs.prefFileDirty = true;
    showFlags();
    curColor = Qt::black;
    showColour();
    const int row = sizeMenu()->findText(fields().at(Size), Qt::MatchExactly);
    {
        // Blocked so that the direct call below does the work exactly once. The signal alone would
        // not be enough, as it is not raised when the row is already current.
        const QSignalBlocker quiet(sizeMenu());
        sizeMenu()->setCurrentIndex(row);
    }
    sizeMenu_Change();
    setSampleFont(fields().at(Font));
    selectFont(fields().at(Font));
}

void setStyleScrn::saveBtn_MouseUp(int, int)
{
    saveBtn()->hndlMouseUp();
    Globals::gPrefs->setDefStyle();
    Globals::gPrefs->prefFileDirty = true;
    accept();
}

void setStyleScrn::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    const QImage bkg = StylePictures::picture(QStringLiteral("PlatnBkgNew"));
    // Stretches the picture to the present window size, which fitSample() changes. A null picture
    // draws nothing.
    g.drawImage(rect(), bkg, bkg.rect());
}

// ---- The sample -------------------------------------------------------------------------------

void setStyleScrn::selectFont(const QString &family)
{
    // A font that is not installed has no row: the menu then shows none rather than another font.
    const QSignalBlocker quiet(FontMenu());
    FontMenu()->setCurrentIndex(FontMenu()->findText(family, Qt::MatchExactly));
}

void setStyleScrn::showFlags()
{
    const QStringList &f = fields();
    const bool bold = StyleRecord::flagFromText(f.at(Bold));
    const bool italic = StyleRecord::flagFromText(f.at(Italic));
    const bool underline = StyleRecord::flagFromText(f.at(Underline));
    boldBtn()->setChecked(bold);
    italicBtn()->setChecked(italic);
    UlineBtn()->setChecked(underline);
    // Off is set as explicitly as on: a merge changes only the properties present in the format,
    // so leaving one out would keep the old bold, italic or underline.
    styleSample([=](QTextCharFormat &c) {
        c.setFontWeight(bold ? QFont::Bold : QFont::Normal);
        c.setFontItalic(italic);
        c.setFontUnderline(underline);
    });
}

void setStyleScrn::showColour()
{
    // Only queues a repaint; colorCnv_Paint() later fills the well with whatever curColor holds
    // then, so callers set curColor first.
    colorCnv()->update();
    const QColor c = curColor;
    styleSample([c](QTextCharFormat &f) { f.setForeground(c); });
}

void setStyleScrn::setSampleFont(const QString &family)
{
    styleSample([family](QTextCharFormat &f) { f.setFontFamilies({family}); });
}

// Reads the default through QFontInfo because a QFont set in pixels reports -1 as its point size.
void setStyleScrn::setSampleSize(int size)
{
    // Size 0 is the platform's default size.
    const qreal points = size > 0 ? qreal(size) : QFontInfo(QApplication::font()).pointSizeF();
    styleSample([points](QTextCharFormat &f) { f.setFontPointSize(points); });
}

// The format starts empty and change() sets only its own properties, so merging leaves the rest of
// the sample's style as it was. It is applied to the whole text and to the cursor, which covers
// text typed next. A new font or size may alter the wrapping, hence the refit at the end.
void setStyleScrn::styleSample(const std::function<void(QTextCharFormat &)> &change)
{
    QTextCharFormat f;
    change(f);
    QTextCursor all(sampleFld()->document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(f);
    sampleFld()->mergeCurrentCharFormat(f);
    fitSample();
}

void setStyleScrn::fitSample()
{
    // The sample shows its line whole at any size: wrapped at the field's width,
    // the field grows to hold its lines, and the window with the buttons below it.
    QTextEdit *field = sampleFld();
    // The same geometry as in the constructor's table; the two must be changed together. Growth is
    // measured from here and not from the present size, so a smaller style shrinks the window
    // again.
    const QRect built(50, 177, 302, 22);
    const int frame = 2 * field->frameWidth();
    // A copy is laid out, so measuring does not disturb the width of the document on screen.
    std::unique_ptr<QTextDocument> lines(field->document()->clone());
    lines->setTextWidth(built.width() - frame);
    // If the text is 50 high and the frame takes 4, grow is 50 + 4 - 22 = 32: the field becomes 54
    // high, the buttons move from 268 to 300 and the window height goes from 323 to 355. Text that
    // fits gives 0, so the field is never lower than built.
    const int grow = qMax(0, int(std::ceil(lines->size().height())) + frame - built.height());
    m_controls->place(QStringLiteral("sampleFld"), built.adjusted(0, 0, 0, grow));
    m_controls->place(QStringLiteral("defaultBtn"), QRect(50, 268 + grow, 120, 29));
    m_controls->place(QStringLiteral("saveBtn"), QRect(340, 268 + grow, 120, 29));
    setFixedSize(500, 323 + grow);
}
