#pragma once

#include "output/display.h"

namespace ld {

// The shell's open facility through the desktop's default handler (xdg-open here).
class QtShell : public ShellPort {
 public:
  void Open(const Text& address) override;
};

}  // namespace ld
