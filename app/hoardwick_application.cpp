/*
 * Runs event delivery inside the error display's guard; an event whose handling throws counts as
 * not handled.
 */
#include "hoardwick_application.h"

#include "error_display.h"

HoardwickApplication::HoardwickApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool HoardwickApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    runShowingErrors([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
