#pragma once

#include "controls/VendrelWindow.h"

#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class newCnvBtn;

// What the class scores export holds: the three parts every export has, as
// labels, and seven optional parts, as check boxes that start from the same
// states at every showing. "Export to Text" (or Return) hands back the boxes;
// "Cancel" and the close box hand back nothing; Escape leaves the dialog open.
class exportInfoScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // The include flags in box order: students without scores, percentage correct,
    // date taken, student ID, raw score, take ID, missed question numbers.
    using Flags = std::array<bool, 7>;

    // Shows a new dialog modally over parent; the ticked boxes after "Export to
    // Text" or Return, nullopt after "Cancel" or the close box.
    static std::optional<Flags> getExData(QWidget *parent = nullptr);

    QLabel *StaticText1() const;
    QLabel *inclText(int index) const;
    QCheckBox *optBox(int index) const;
    newCnvBtn *exTextBtn() const;
    newCnvBtn *cancelBtn() const;

protected:
    void paintContent(QPainter &g) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closed() override;

private Q_SLOTS:
    void exTextBtn_Open();
    void exTextBtn_MouseUp();
    void cancelBtn_Open();
    void cancelBtn_MouseUp();

private:
    explicit exportInfoScrn(QWidget *parent);
    void CreateMySettings();

    std::optional<Flags> exSettings;
    std::optional<Flags> *m_out = nullptr;
};
