// Headers many widget tests include, compiled once for all of them.
#include "pch_tests_core.h"
#include "pch_widgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>
