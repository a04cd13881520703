#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

// The editor's application object and its standard error display: an
// exception that escapes an event handler (also one running in a dialog's or
// message box's own event loop) is shown in a modal critical box, its
// message as plain text and the application title as caption, and the
// program goes on.
class HoardwickApplication : public QApplication
{
    Q_OBJECT

public:
    HoardwickApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The application title, the caption of the error display. Start-up sets
    // "Hoardwick"; ApplyLanguage replaces it with the program name of the
    // language in use.
    static QString Title();
    static void SetTitle(const QString &title);

    // The standard error display: shows text (plain text) in a modal
    // critical box with the title as caption, owned by the active window.
    static void ShowError(const QString &text);
    // Shows an exception's UTF-8 message.
    static void ShowException(const std::exception &error);

    // Runs an event handler; an exception it raises is shown by the error
    // display and the program goes on. Handlers connected to Qt's signals
    // run through this: an exception must not unwind through Qt's frames,
    // which are built without exception support, so notify() is only the
    // last net for exceptions from event overrides.
    template <typename Handler>
    static void RunHandler(Handler &&handler)
    {
        try {
            handler();
        } catch (const std::exception &error) {
            ShowException(error);
        } catch (...) {
            ShowUnknownError();
        }
    }
    static void ShowUnknownError();

    // Where the error display goes. Empty: a real QMessageBox. Tests install
    // one that records the caption and text; returns the one it replaces.
    using ErrorPresenter = std::function<void(const QString &caption, const QString &text)>;
    static ErrorPresenter SetErrorPresenter(ErrorPresenter presenter);
};
