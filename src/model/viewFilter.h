#pragma once

#include <QList>
#include <QStringList>

// What the quiz editor shows while its view is filtered: some categories, some
// kinds, some difficulties. An empty list places no restriction on its aspect.
class viewFilter
{
public:
    virtual ~viewFilter() = default;

    QStringList catViewList;
    QList<qint64> typeViewList;
    QList<qint64> diffViewList;

    // True when any of the three lists restricts the view.
    virtual bool isFilterActive() const;
    // Empties the three lists, so the filter is inactive.
    virtual void reinitArrays();
};
