#pragma once

// A step of one cell: where a shift moves the cells, or the arrow keys a
// selection.
enum class ShiftDirection { Left, Right, Up, Down };
