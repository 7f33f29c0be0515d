#pragma once

#include <QLineEdit>

// The value of one statistics row of the test analysis (member index of the set).
class TstatFld : public QLineEdit
{
    Q_OBJECT
public:
    TstatFld(int index, QWidget *parent) : QLineEdit(parent), index(index) {}
    const int index;
};
