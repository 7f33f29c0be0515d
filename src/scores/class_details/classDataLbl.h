#pragma once

#include <QLabel>

// The caption of one statistics row of the class details (member index of the set).
class classDataLbl : public QLabel
{
    Q_OBJECT
public:
    classDataLbl(int index, QWidget *parent) : QLabel(parent), index(index) {}
    const int index;
};
