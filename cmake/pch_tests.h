// Headers nearly every test includes, compiled once for all tests.
#include "pch_widgets.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
