#pragma once

#include "platform/widgets/Canvas.h"

// The bar of one response of the survey question shown (member index of the set: the response number).
class survGraphCnv : public Canvas
{
    Q_OBJECT
public:
    survGraphCnv(int index, QWidget *parent) : Canvas(parent), index(index) {}
    const int index;
};
