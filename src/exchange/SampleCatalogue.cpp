/*
 * Reads the catalogue's XML in one pass into lists tied together by index, and takes file names
 * out of component addresses. Below the root, nesting depth alone tells entries from components;
 * their element names are not looked at. The two name helpers keep no state and work on any
 * string.
 */
#include "exchange/SampleCatalogue.h"

#include <QXmlStreamReader>

SampleCatalogue SampleCatalogue::read(const QString &text)
{
    SampleCatalogue out;
    QXmlStreamReader xml(text);
    // Internal entities stay a small document's business: a few thousand
    // expansions at most, and external ones are never fetched.
    xml.setEntityExpansionLimit(1000);

    int depth = 0; // 1: the root, 2: an entry, 3: a component
    bool rootSeen = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1) {
                if (rootSeen || xml.name().compare(QLatin1String("Samples"), Qt::CaseInsensitive) != 0) {
                    out = SampleCatalogue();
                    out.error = QStringLiteral("Incorrect XML file");
                    return out;
                }
                rootSeen = true;
            } else if (depth == 2) {
                const QXmlStreamAttributes a = xml.attributes();
                out.names << a.value(QLatin1String("name")).toString();
                out.descs << a.value(QLatin1String("desc")).toString();
            } else if (depth == 3) {
                const QXmlStreamAttributes a = xml.attributes();
                // The entry's start tag has already added its name, so the last index is the entry
                // this component belongs to: 2 inside the third entry.
                out.comps.append({int(out.names.size() - 1), a.value(QLatin1String("type")).toString(),
                                  a.value(QLatin1String("URL")).toString()});
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    // A fault also ends the loop, perhaps with some entries already read; they are thrown away so
    // that no partial catalogue is shown.
    if (xml.hasError()) {
        out = SampleCatalogue();
        out.error = QStringLiteral("An XML Error occurred:") + xml.errorString() +
                    QStringLiteral(" Please contact Norwend Software");
    }
    return out;
}

QString SampleCatalogue::getFileName(const QString &address)
{
    const qsizetype slash = address.lastIndexOf(u'/');
    // "a/b/map.png" gives "map.png", and "a/b/" gives an empty string.
    return slash < 0 ? QString() : address.mid(slash + 1);
}

bool SampleCatalogue::isPlainFileName(const QString &name)
{
    // "." and ".." would name the folder itself and its parent.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    return true;
}
