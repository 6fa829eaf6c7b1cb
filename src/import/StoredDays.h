// How many trading days the imports have stored since the program started.
// A window that shows quotes reads it before and after it opens an import
// window: a different count means new days to show.
#pragma once

namespace StoredDays {

int count();
// Called by the stores once a day's rows are committed.
void add();

} // namespace StoredDays
