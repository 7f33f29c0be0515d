#pragma once

#include <QLabel>

// The caption of one statistics row of the test analysis (member index of the set).
class StatTxt : public QLabel
{
    Q_OBJECT
public:
    StatTxt(int index, QWidget *parent) : QLabel(parent), index(index) {}
    const int index;
};
