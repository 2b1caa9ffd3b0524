#pragma once

namespace ld {

// With 1, 2 or 3 switches the XP look on for the calling thread in that colour scheme, after
// switching off any look that was on; any other value switches it off. While on, the thread's push
// buttons, check boxes, radio buttons, group boxes, edit boxes, combo boxes (not the always-open
// kind) with their opened lists and spin buttons, existing and created later, are drawn by the
// look; switching off gives them back their standard drawing. Windows of other threads keep the
// standard look. A control that cannot be taken over keeps it too; nothing is reported.
void ThemedLook(int scheme);

}  // namespace ld
