#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

// A question's picture: a picture file (or the first page of a PDF) that has
// been found readable, decoded on demand at the size it is shown, or a picture
// held in memory. Copies share one object, and isSameAs tells that object apart
// from any other, so a host can recognise the shared movie picture.
class mediaPicture
{
public:
    mediaPicture() = default;

    // The picture file at path when its format can be read and its size known; null otherwise.
    static mediaPicture open(const QString &path);
    // A picture held in memory; null for a null image.
    static mediaPicture fromImage(const QImage &image);
    // The program's shared movie picture "movie2": the same object on every call.
    static const mediaPicture &movie2();

    bool isNull() const { return !d; }
    // The picture's own size (for a PDF its first page at 72 points an inch).
    QSize size() const;
    // The file the picture comes from; empty for a picture held in memory.
    QString path() const;
    // The picture decoded whole (box empty) or, when it is larger, shrunk to fit inside box
    // with its proportions kept; a null image when the file can no longer be decoded.
    QImage image(QSize box = QSize()) const;
    // The picture decoded straight at exactly size, stretched (thumbnails).
    QImage imageStretched(QSize size) const;
    // True when both hold the same picture object.
    bool isSameAs(const mediaPicture &other) const { return d && d == other.d; }

private:
    struct Data;
    std::shared_ptr<const Data> d;
};
