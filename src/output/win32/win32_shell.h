#pragma once

#include "common/text.h"
#include "output/display.h"

namespace ld {

// The shell's "open" with the address from GBK, in a normal window, with no parameters and no
// working directory; the empty text goes over as the empty string. Its owner is the window
// titled "Microsoft Internet Explorer" when one exists. The outcome is not looked at.
class Win32Shell : public ShellPort {
 public:
  void Open(const Text& address) override;
};

}  // namespace ld
