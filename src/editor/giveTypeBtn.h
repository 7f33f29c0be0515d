#pragma once

#include <QRadioButton>

// One radio button of the quiz parameters window's give-type group: its index in
// the group is the give type it stands for (0 sequential range, 1 random order,
// 2 random from selected categories, 3 custom order, 4 random by difficulty).
class giveTypeBtn : public QRadioButton
{
    Q_OBJECT
public:
    giveTypeBtn(int index, QWidget *parent) : QRadioButton(parent), m_index(index) {}
    int index() const { return m_index; }

private:
    const int m_index;
};
