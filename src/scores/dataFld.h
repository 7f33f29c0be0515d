#pragma once

#include <QLineEdit>

// One of the essay grading window's four read-only data fields (student name,
// class, test, date), known by its index in the group.
class dataFld : public QLineEdit
{
    Q_OBJECT
public:
    // Member 0 of the group.
    explicit dataFld(QWidget *parent = nullptr) : dataFld(0, parent) {}
    dataFld(int index, QWidget *parent);

    int index() const { return m_index; }

private:
    int m_index = 0;
};
