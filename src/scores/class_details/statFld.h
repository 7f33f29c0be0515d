#pragma once

#include <QLineEdit>

// The value field of one statistics row of the class details (member index of the set).
class statFld : public QLineEdit
{
    Q_OBJECT
public:
    statFld(int index, QWidget *parent) : QLineEdit(parent), index(index) {}
    const int index;
};
