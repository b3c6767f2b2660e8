#pragma once

#include <QWidget>

#include <memory>

// The calculator's window built straight from Qt widgets, ready to be shown. Needs a QApplication.
std::unique_ptr<QWidget> MakePlainWindow();
