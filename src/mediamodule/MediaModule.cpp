// The media module: Qt Multimedia, Qt Pdf and the speech synthesisers behind
// the plain classes of platform/media/MediaKit.h, loaded on first use.
#include "mediamodule/MediaParts.h"

#include <QPainter>
#include <QPdfDocument>

namespace {

// Forwards player, clip, sound and speech calls to MediaParts and answers the two PDF queries
// itself. It keeps no state: each PDF query loads the file again and looks at the first page only.
class KitImpl : public MediaKit::Kit
{
public:
    std::unique_ptr<MediaKit::Player> newPlayer(MediaKit::PlayerEvents *events) override
    {
        return MediaParts::newPlayer(events);
    }
    MediaKit::ClipFacts openClip(const QString &path, int timeoutMs) override
    {
        return MediaParts::openClip(path, timeoutMs);
    }
    std::unique_ptr<MediaKit::SoundEffect> newSoundEffect(const QUrl &source) override
    {
        return MediaParts::newSoundEffect(source);
    }
    QSizeF pdfPageSize(const QString &path) override
    {
        QPdfDocument doc;
        // A file that fails to load or has no pages yields an invalid QSizeF, not 0 by 0.
        if (doc.load(path) != QPdfDocument::Error::None || doc.pageCount() < 1)
            return {};
        // In points, 72 to the inch: a page 8.5 by 11 inches gives 612 by 792.
        return doc.pagePointSize(0);
    }
    QImage pdfPage(const QString &path, QSize size) override
    {
        QPdfDocument doc;
        // One side of zero or less is enough to get a null image, as with 0 by 800.
        if (doc.load(path) != QPdfDocument::Error::None || doc.pageCount() < 1 || size.isEmpty())
            return {};
        const QImage page = doc.render(0, size);
        if (page.isNull())
            return {};
        // PDF pages have no background of their own.
        QImage out(page.size(), QImage::Format_RGB32);
        // A new QImage holds uninitialised pixels, so this must precede the drawing.
        out.fill(Qt::white);
        QPainter g(&out);
        g.drawImage(0, 0, page);
        return out;
    }
    std::unique_ptr<MediaKit::SpeechEngine> openSpeechEngine(QObject *context) override
    {
        return MediaParts::openSpeechEngine(context);
    }
};

} // namespace

VENDREL_MODULE_KIT(MediaKit::Kit, KitImpl)
