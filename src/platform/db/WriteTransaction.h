#pragma once
// Which write transaction is open on a connection: a number no other write transaction of this
// program had, 0 when none is open. What a run read under the write lock can be kept while the
// number stays the same (nobody else can change it meanwhile).

#include <cstdint>

#include "platform/db/Database.h"

namespace db {

uint64_t openWriteTransaction(const Database& db);

}  // namespace db
