#pragma once

#include <QString>

#include <exception>
#include <functional>

// The application's standard error display: a modal critical box with the
// application title as caption and the message as plain text, owned by the
// active window. What the program sends here is shown and the program goes
// on (during start-up it then ends).
namespace ErrorDisplay {

// The caption: "Hoardwick" at start-up, then the program name of the
// language in use.
QString title();
void setTitle(const QString &title);

void showError(const QString &text);
// An exception's UTF-8 message.
void showException(const std::exception &error);
void showUnknownError();

// Where the display goes. Empty: a real QMessageBox. Tests install one that
// records the caption and text; returns the one it replaces.
using Presenter = std::function<void(const QString &caption, const QString &text)>;
Presenter setPresenter(Presenter presenter);

} // namespace ErrorDisplay

// The one edge where exceptions stop: runs a handler or one step of it, and
// shows what it raises on the standard error display. Returns false when it
// raised, so that a caller can stop there. Handlers connected to Qt's
// signals run through this: an exception must not unwind through Qt's
// frames, which are built without exception support.
template <typename Step>
bool runShowingErrors(Step &&step)
{
    try {
        step();
        return true;
    } catch (const std::exception &error) {
        ErrorDisplay::showException(error);
    } catch (...) {
        ErrorDisplay::showUnknownError();
    }
    return false;
}
