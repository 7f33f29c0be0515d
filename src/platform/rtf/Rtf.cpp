#include "platform/rtf/Rtf.h"

#include <QTextDocument>

// Placeholder until the full reader and writer land: enough for callers to build.
namespace Rtf {

bool isRtf(const QString &text)
{
    return text.trimmed().startsWith(QLatin1String("{\\rtf"));
}

QString plainText(const QString &rtf)
{
    return rtf;
}

bool toDocument(const QString &rtf, QTextDocument &doc)
{
    doc.setPlainText(rtf);
    return true;
}

QString fromDocument(const QTextDocument &doc)
{
    return doc.toPlainText();
}

QString fromPlainText(const QString &text)
{
    return text;
}

} // namespace Rtf
