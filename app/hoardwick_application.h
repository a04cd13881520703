#pragma once

#include <QApplication>

// The editor's application object: an exception that escapes an event
// override (also one running in a dialog's or message box's own event loop)
// is shown by the standard error display and the program goes on. Handlers
// connected to signals stop their exceptions themselves (runShowingErrors);
// this is the last net.
class HoardwickApplication : public QApplication
{
    Q_OBJECT

public:
    HoardwickApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
