#pragma once
// Where a publish copy of the working ROM may be written. A project can name any file of the
// user's as its publish path (a received project, a field typed by hand): a missing name is
// created, only an iNES image (an older build) is replaced, and nothing else is ever written.
#include <string>

namespace PublishTarget {

// An iNES image starts with "NES" and the byte 0x1A.
bool IsRomImage(const std::string& path);

// Why nothing may be published to the path; empty when a copy may go there.
std::string Refusal(const std::string& path);

} // namespace PublishTarget
