#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class Canvas;
class ControlTable;
class MacroButton;
class QComboBox;
class QLabel;
class QPainter;
class QToolButton;

// The style bar above a styled text: shows the style of the host's selection,
// turns the user's style choices into events for the host, opens the
// special-character palette and holds the twelve text macros. It edits no
// text itself. Built 900 by 40; a narrower host shows fewer of its controls.
class StyleCtr : public QWidget
{
    Q_OBJECT
public:
    explicit StyleCtr(QWidget *parent = nullptr);
    ~StyleCtr() override;

    QColor curColor = Qt::black;  // the colour the well shows
    QHash<QString, int> fontDict; // a font's name without blanks -> its row in fontMenu
    bool prohibitAction = false;  // true while setStyleCtrls runs: the handlers raise nothing
    int whichMacroSet = -1;       // the macro button waiting for a text; -1 for none
    bool macroSetDirty = false;   // a macro changed since the bar opened

    // Shows a style on the controls without raising any event. A font that is not
    // installed shows as the family drawn in its place; a size not in the list leaves the size menu.
    void setStyleCtrls(const QString &fontName, bool bold, bool italic, bool underline, const QVariant &colour,
                       int size);
    // Stores text as the macro of the button that the last contextual click chose.
    // Returns false, changing nothing, when no button waits or the text cannot be a
    // macro (empty, or holding white space or control characters).
    bool addMacro(const QString &text);
    // Shows or hides the colour well (its label stays).
    void setColorVis(bool visible);
    // Writes the macros back into the preferences when one changed (and marks them
    // changed); does nothing otherwise. Runs when the host window closes.
    void Event_Close();

    QToolButton *boldBtn() const;
    QToolButton *plainBtn() const;
    QToolButton *italicBtn() const;
    QToolButton *uLineBtn() const;
    QLabel *StaticText1() const;
    QComboBox *fontMenu() const;
    QLabel *StaticText2() const;
    QComboBox *sizeMenu() const;
    QLabel *StaticText3() const;
    QToolButton *specCharBtn() const;
    // Macro button index (0 to 11); its caption is its macro text.
    MacroButton *macroBtn(int index) const;
    QLabel *smInstrFld() const;
    Canvas *colorSel() const;

Q_SIGNALS:
    void setBold();
    void setItalic();
    void setUline();
    void setPlain();
    void setColor(const QColor &colour);
    // The real family name of the font picked in the font menu.
    void setFont(const QString &fontName);
    void setSize(int size);
    // false: open the palette to insert characters; true: for the macro in whichMacroSet.
    void showSpec(bool forMacro);
    void macroClicked(int index);

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void boldBtn_Action();
    void plainBtn_Action();
    void italicBtn_Action();
    void uLineBtn_Action();
    void fontMenu_Open();
    void fontMenu_Change();
    void fontMenu_Activated();
    void sizeMenu_Open();
    void sizeMenu_Change();
    void specCharBtn_Action();
    void macroBtn_Action(int index);
    void macroBtn_MouseDown(int index);
    void colorSel_Paint(QPainter &g);
    void colorSel_Open();
    void colorSel_MouseUp(int x, int y);
    void Event_Open();
    void addMacroBtns();
    void flipStyle(QToolButton *button);

    ControlTable *m_controls;
    QList<MacroButton *> m_macros;
    QPointer<QWidget> m_watchedWindow;
    bool m_substituteShown = false; // the font row shown stands in for a font this system lacks
};
