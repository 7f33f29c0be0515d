#pragma once

#include <QSize>
#include <QString>
#include <QUrl>

// A movie or a sound file that the media framework has opened: its file and
// what the framework learnt while opening it. Players take it by value.
struct MediaClip
{
    QString path;
    bool hasVideo = false;
    QSize videoSize; // the movie's own picture size; empty when the framework did not say
    qint64 durationMs = 0;

    bool isNull() const { return path.isEmpty(); }
    QUrl url() const { return QUrl::fromLocalFile(path); }
};
