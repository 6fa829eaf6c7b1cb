#include "import/StoredDays.h"

namespace StoredDays {

namespace {
int stored = 0;
}

int count() { return stored; }
void add() { ++stored; }

} // namespace StoredDays
