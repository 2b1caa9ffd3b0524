#pragma once

#include "common/message_box.h"
#include "common/text.h"

namespace ld {

// The system's message box, texts from GBK, with one OK button, no icon and no owner, modal to
// the calling (worker) thread only: that thread owns no window, so the main window stays usable.
// A test answers it by finding it by its title (class "#32770") and sending it IDOK.
class Win32MessageBox : public MessageBoxPort {
 public:
  void ShowMessage(const Text& text, const Text& title) override;
};

}  // namespace ld
