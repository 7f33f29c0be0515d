/*
 * Shows one Unicode block at a time in a grid of clickable cells and passes a clicked cell's text
 * on as a signal. The constructor builds the cells, the block table and the menu in that order,
 * then selects the first row; that selection, like a later one by the user, fills the grid through
 * whichSetMenu_Change() and SetCharacters(). Palettes also register in a shared list, from which
 * instance() returns a visible one before making another.
 */
#include "styles/specCharPallet.h"
#include "styles/PaletteCell.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QPointer>

namespace {
constexpr int kCells = 128;
constexpr int kColumns = 12;
constexpr int kCellSize = 20;

QList<QPointer<specCharPallet>> &openPalettes()
{
    static QList<QPointer<specCharPallet>> list;
    return list;
}
} // namespace

specCharPallet::specCharPallet(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                          Qt::CustomizeWindowHint)
{
    setWindowTitle(QStringLiteral("Special Characters"));
    setFixedSize(260, 300);

    auto *tmpl = new PaletteCell(0, this);
    // The template sits left of the window's edge, out of sight, and takes index 0 so that grid
    // cell n is m_cells.at(n).
    tmpl->setGeometry(-46, 60, kCellSize, kCellSize);
    m_cells << tmpl;
    m_menu = new QComboBox(this);
    m_menu->setObjectName(QStringLiteral("whichSetMenu"));
    m_menu->setGeometry(30, 11, 220, 20);
    connect(m_menu, &QComboBox::currentIndexChanged, this, &specCharPallet::whichSetMenu_Change);

    SetUpScrn();
    CreateDict();
    populateMenu();
    setNum = 1;
    // populateMenu() left the menu at row -1, so moving to row 0 is a change and fills the grid;
    // had row 0 been current already, no signal would come and the cells would stay empty.
    m_menu->setCurrentIndex(setNum - 1);

    openPalettes().removeAll(nullptr);
    openPalettes() << this;
}

specCharPallet::~specCharPallet()
{
    openPalettes().removeAll(this);
}

specCharPallet *specCharPallet::instance()
{
    // Drops the pointers of destroyed palettes, so p below is not null when isVisible() is called.
    openPalettes().removeAll(nullptr);
    for (const QPointer<specCharPallet> &p : std::as_const(openPalettes())) {
        if (p->isVisible())
            return p;
    }
    auto *p = new specCharPallet;
    p->setAttribute(Qt::WA_DeleteOnClose);
    p->show();
    return p;
}

PaletteCell *specCharPallet::palet(int index) const
{
    return index >= 0 && index < m_cells.size() ? m_cells.at(index) : nullptr;
}

void specCharPallet::SetUpScrn()
{
    int left = 10;
    int top = 60;
    for (int n = 1; n <= kCells; ++n) {
        auto *cell = new PaletteCell(n, this);
        cell->setGeometry(left, top, kCellSize, kCellSize);
        connect(cell, &PaletteCell::MouseUp, this, &specCharPallet::palet_MouseUp);
        m_cells << cell;
        // Cell 12 ends the first row, so cell 13 starts at left 10, top 80. The 128 cells make ten
        // full rows and one of 8.
        if (n % kColumns == 0) {
            left = 10;
            top += kCellSize;
        } else {
            left += kCellSize;
        }
    }
}

void specCharPallet::CreateDict()
{
    static const char *const blocks[] = {
        "0000/007F/Basic Latin",
        "0080/00FF/Latin-1 Supplement",
        "0100/017F/Latin Extended-A",
        "0180/024F/Latin Extended-B",
        "0300/036F/Combining Diacritical Marks",
        "0370/03FF/Greek and Coptic",
        "0590/05FF/Hebrew",
        "0600/06FF/Arabic",
        "1D00/1D7F/Phonetic Extensions",
        "1DC0/1DFF/Combining Diacritical Marks Supplement",
        "2000/206F/General Punctuation",
        "2070/209F/Superscripts and Subscripts",
        "20A0/20CF/Currency Symbols",
        "2100/214F/Letterlike Symbols",
        "2150/218F/Number Forms",
        "2190/21FF/Arrows",
        "2200/22FF/Mathematical Operators",
        "2300/23FF/Miscellaneous Technical",
        "2460/24FF/Enclosed Alphanumerics",
        "25A0/25FF/Geometric Shapes",
        "2600/26FF/Miscellaneous Symbols",
        "2700/27BF/Dingbats",
        "27C0/27EF/Miscellaneous Mathematical Symbols-A",
        "27F0/27FF/Supplemental Arrows-A",
        "2980/29FF/Miscellaneous Mathematical Symbols-B",
        "2A00/2AFF/Supplemental Mathematical Operators",
        "2B00/2BFF/Miscellaneous Symbols and Arrows",
        "FB00/FB4F/Alphabetic Presentation Forms",
    };
    // The keys 0 to 27 must match the menu rows, because SetCharacters() finds a block by setNum -
    // 1.
    d.clear();
    int row = 0;
    for (const char *b : blocks)
        d.insert(row++, QString::fromLatin1(b));
}

void specCharPallet::populateMenu()
{
    const QSignalBlocker quiet(m_menu);
    for (int row = 0; row < d.size(); ++row)
        m_menu->addItem(d.value(row).section(QLatin1Char('/'), 2, 2));
    m_menu->setCurrentIndex(-1);
}

void specCharPallet::whichSetMenu_Change()
{
    if (m_menu->currentIndex() < 0)
        return;
    setNum = m_menu->currentIndex() + 1;
    SetCharacters();
}

// The cell count and the block's end both limit the grid. Number Forms, 2150 to 218F, has 64 code
// points, so cells 65 to 128 are blanked; Mathematical Operators, 2200 to 22FF, stops at 227F in
// cell 128.
void specCharPallet::SetCharacters()
{
    const QString record = d.value(setNum - 1);
    const uint first = record.section(QLatin1Char('/'), 0, 0).toUInt(nullptr, 16);
    const uint last = record.section(QLatin1Char('/'), 1, 1).toUInt(nullptr, 16);
    for (int n = 1; n <= kCells; ++n) {
        const uint code = first + uint(n) - 1;
        m_cells.at(n)->setText(code <= last ? QString(QChar(char16_t(code))) : QString());
    }
}

void specCharPallet::palet_MouseUp(PaletteCell *cell, int, int)
{
    Q_EMIT insertSpecChar(cell->text());
}

void specCharPallet::closeEvent(QCloseEvent *e)
{
    QWidget::closeEvent(e);
    // An ignored close leaves the palette open, so nothing is announced then.
    if (e->isAccepted())
        Q_EMIT SetSpecClosed();
}
