#pragma once
// What users are told when the disk is full or a read or write of the company file failed: in
// their language, with what to do, on either engine; never the engine's own text.

#include <string>

namespace db {

std::string diskFullMessage();
std::string diskFailureMessage();

}  // namespace db
