// Qt headers nearly every file of the target includes, compiled once per target.
#include <QtCore/QtCore>
#include <QtGui/QtGui>
#include <QtWidgets/QtWidgets>
