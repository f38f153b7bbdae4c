#pragma once

#include <QtCore/qnamespace.h>

class QMessageBox;

// The title bar of a dialog: its caption and a close button, no minimise or
// maximise button (Qt leaves the window manager to decorate a dialog fully
// unless the hints are given as customised).
Qt::WindowFlags dialogWindowFlags();

// A message box is as wide as its text; this widens it so that its caption shows
// whole in the title bar beside the window manager's buttons.
void fitCaption(QMessageBox& box);
