// The program's own printer dialog, built from Qt widgets. Everything it
// shows of the print service (the queues with their state and location,
// their resolutions, the resolution saved for each) is asked on a thread of
// its own within the service's time limit while the dialog is already
// open, so no input in it waits on the service: Qt's printer dialog and
// its print plugin, which ask the service from the window thread with
// waits of a minute each, are never asked. A service that goes the limit
// without answering closes the dialog with nothing chosen, unless a PDF
// file is chosen, which needs no service.
#pragma once

#include "platform/dialogs.h"

class QWidget;

namespace platform {

// Shows the dialog, modal to parent.
PrinterChoice RunPrinterDialog(const PrinterRequest& request, QWidget* parent);

}  // namespace platform
