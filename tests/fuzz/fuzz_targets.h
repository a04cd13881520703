#pragma once

#include <cstddef>
#include <cstdint>

// One function per reader of outside bytes. Each returns 0 and aborts when a
// property of the reader does not hold for the input.
int FuzzBitmap(const std::uint8_t *data, std::size_t size);
int FuzzPack(const std::uint8_t *data, std::size_t size);
int FuzzLanguageLines(const std::uint8_t *data, std::size_t size);
int FuzzBitmapHeader(const std::uint8_t *data, std::size_t size);
