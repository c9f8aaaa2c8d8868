// Qt's printer dialog, kept from waiting on the print service without a
// limit. Qt asks the service from the window thread, with waits of a
// minute each, when the dialog's print button or its properties button is
// pressed and when another queue is picked in it. Before any of these (a
// button of the dialog or of its properties pressed, other than a cancel,
// or the queue list touched) the dialog asks the service itself, on a
// thread of its own within the service's time limit, while the window
// paints: a service that does not answer closes the dialog with nothing
// chosen, and the print ends with the message that it did not answer. A
// PDF file chosen asks nothing. A service that stops in the moment between
// that question and Qt's own is not caught.
#pragma once

#include "platform/dialogs.h"

class QPrinter;
class QWidget;

namespace platform {

// Shows the dialog for the printer, modal to parent.
PrinterChoice RunPrinterDialog(QPrinter& printer, QWidget* parent);

}  // namespace platform
