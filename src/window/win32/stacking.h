#pragma once

#include <windows.h>

#include <span>

namespace ld {

// Stacks sibling windows front to back in the given order. Children are created one below the
// other, so a window built in its stacking order needs no move: only a window out of its place is
// moved, right below the one before it, and nothing is sent when the order already holds.
void StackFrontToBack(std::span<const HWND> frontToBack);

}  // namespace ld
