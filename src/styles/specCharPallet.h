#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

class PaletteCell;
class QComboBox;

// The floating "Special Characters" palette: a menu of 28 Unicode blocks and
// a grid of 128 cells showing the first 128 code points of the chosen block.
// A click on a cell hands its character on through insertSpecChar; the palette
// does not know whether the editor inserts it or makes it a macro.
class specCharPallet : public QWidget
{
    Q_OBJECT
public:
    explicit specCharPallet(QWidget *parent = nullptr);
    ~specCharPallet() override;

    // An open palette, or a new one (shown) when none is open.
    static specCharPallet *instance();

    int setNum = 1;        // the chosen block, from 1 (the menu's row + 1)
    QHash<int, QString> d; // row -> "FIRST/LAST/Name", code points as four hex digits

    // Cell index: 0 the template (never filled), 1 to 128 the grid.
    PaletteCell *palet(int index) const;
    QComboBox *whichSetMenu() const { return m_menu; }

Q_SIGNALS:
    // A cell was clicked: its character, empty for a blank cell.
    void insertSpecChar(const QString &character);
    // The palette is closing.
    void SetSpecClosed();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void whichSetMenu_Change();
    void palet_MouseUp(PaletteCell *cell, int x, int y);
    void SetUpScrn();
    void CreateDict();
    void populateMenu();
    void SetCharacters();

    QComboBox *m_menu;
    QList<PaletteCell *> m_cells;
};
