// The news tab's files in the program folder: the downloaded news page
// yahoono.txt and its rewrite yahoonoticias.txt, whose headline lines the
// tab lists.
#pragma once

#include "online/NewsHeadlines.h"

#include <QString>

namespace News {

inline constexpr const char *PageFile = "yahoono.txt";
inline constexpr const char *RewrittenFile = "yahoonoticias.txt";

enum class Download {
    Rewritten, // the page arrived and yahoonoticias.txt holds its rewrite
    Missing,   // the download reported success but no page file is there to read
    TooLarge,  // the page is longer than the download's cap (downloadMaxBytes)
    Failed,    // no complete 2xx answer, or no address to ask
};

// Deletes the folder's yahoono.txt, downloads `address` into it (only a
// complete 2xx answer within the download's cap counts, see
// DownloadUrlToFile) and rewrites its line ends into yahoonoticias.txt,
// replacing that file whole, and gives in `headlines` the headlines of
// that rewrite (see parseHeadlines). The page is read once, and only within
// the cap; the rewrite is taken from memory, not read back. An empty
// address asks nothing and fails. The fetch yields to a closing-price
// download started while it waits, and fails then; it is refused while one
// waits. A page or a rewrite that cannot be read or written counts as
// Missing. `headlines` is left empty unless the result is Rewritten.
Download downloadNewsPage(const QString &programFolder, const QString &address, Headlines *headlines);

} // namespace News
