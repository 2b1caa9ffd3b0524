#pragma once

namespace ld {

// The hosts the program was built for, defined in the generated build_hosts.cpp. They are data of
// their own rather than inline constants, so each is in the program once, whole, where the check
// of a release finds it.
extern const char kTemplateHost[];
extern const char kImageHost[];

}  // namespace ld
