/*
 * Tells whether a view filter restricts anything, and clears its three lists together.
 */
#include "model/viewFilter.h"

bool viewFilter::isFilterActive() const
{
    return !catViewList.isEmpty() || !typeViewList.isEmpty() || !diffViewList.isEmpty();
}

void viewFilter::reinitArrays()
{
    catViewList.clear();
    typeViewList.clear();
    diffViewList.clear();
}
