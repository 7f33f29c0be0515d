#pragma once

#include <QString>

// One downloadable file of a sample quiz, as the sample catalogue lists it.
struct xmlComponents
{
    int appID = 0; // the row of the sample's entry among the catalogue's entries, from 0
    QString type;  // "App" (the quiz file), "Media" (picture, movie, sound) or "Cat" (category set)
    QString url;   // the file's full address, as the catalogue writes it
};
