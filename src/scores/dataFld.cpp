/*
 * Sets up a read-only line in black on pale blue that keeps its index.
 */
#include "scores/dataFld.h"

dataFld::dataFld(int index, QWidget *parent) : QLineEdit(parent), m_index(index)
{
    setReadOnly(true);
    QPalette p = palette();
    p.setColor(QPalette::Base, QColor(228, 236, 255));
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);
}
