// The rows of a recordset and the blocks their stores hand back for reuse.
#include "platform/RowStore.h"

#include <gtest/gtest.h>
#include <cstdlib>

namespace {

// The program's state is made before the first recordset is filled, so it
// outlives the pool of blocks at exit; its stores still give their blocks
// back then. Run in a fresh process, where the pool does not exist yet.
TEST(RowStoreDeathTest, AStoreMadeBeforeThePoolLetsGoOfItsBlocksAtExit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static RowStore early;
            early.reset(2);
            early.append(nullptr, 0, 1);
            // A block handed back gives the pool memory of its own.
            RowStore passing;
            passing.reset(2);
            passing.append(nullptr, 0, 2);
            passing.reset(2);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
