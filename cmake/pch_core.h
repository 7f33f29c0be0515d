// Qt headers nearly every file of the target includes, compiled once per target.
#include <QtCore/QtCore>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QTextDocument>
