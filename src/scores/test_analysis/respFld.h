#pragma once

#include <QLineEdit>

// One response of the survey question shown (member index of the set: the response number).
class respFld : public QLineEdit
{
    Q_OBJECT
public:
    respFld(int index, QWidget *parent) : QLineEdit(parent), index(index) {}
    const int index;
};
