// Headers many tests include, compiled once for all tests; the widget tests' set adds to it.
#include "pch_core.h"

#include <QDataStream>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QtEndian>
