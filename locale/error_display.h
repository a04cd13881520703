#pragma once

#include "app/hoardwick_application.h"

#include <exception>

// Runs one step of a handler; an exception it raises (a missing language
// line, a file that cannot be opened, a settings value that cannot be read
// or written) is shown by the application's standard error display and
// the program goes on. Returns false when the step failed, so that the
// handler can stop there (HoardwickApplication::RunHandler gives no result).
template <typename Step>
bool RunShowingErrors(Step &&step)
{
    try {
        step();
        return true;
    } catch (const std::exception &error) {
        HoardwickApplication::ShowException(error);
        return false;
    } catch (...) {
        HoardwickApplication::ShowUnknownError();
        return false;
    }
}
