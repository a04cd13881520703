#pragma once

#include <stdexcept>

// Raised by the image commands when a bitmap file cannot be written or
// loaded; the UTF-8 message names the file and the problem. It reaches the
// application's standard error display.
class ImageFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
