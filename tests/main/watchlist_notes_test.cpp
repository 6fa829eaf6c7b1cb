// The watch list's rows and the company notes.
#include "main/CompanyNotes.h"
#include "main/WatchList.h"

#include "main/ListsFixture.h"

namespace {

using WatchListNotes = ListsFixture;

qint64 pairs(qint64 user, qint64 code)
{
    // Duplicates are counted too, so a repeated pair shows as a count above 1.
    return gDB().scalar("SELECT COUNT(*) FROM faboritos WHERE Usuario = ? AND Valor = ?", {user, code}).toLongLong();
}

TEST_F(WatchListNotes, AddingNeverRepeatsAPairNorStoresNobody)
{
    EXPECT_TRUE(addToWatchList(gDB(), 5, 3));
    // Adding returns true only when a row was stored. A pair already present gives false.
    EXPECT_FALSE(addToWatchList(gDB(), 5, 3));
    EXPECT_EQ(pairs(5, 3), 1);
    EXPECT_TRUE(IsFavourite(3));
    EXPECT_TRUE(addToWatchList(gDB(), 7, 1)) << "another user's pair is another pair";
    EXPECT_TRUE(addToWatchList(gDB(), 7, 34007)) << "the portfolio can be watched";
    EXPECT_FALSE(addToWatchList(gDB(), 5, 0));
    EXPECT_FALSE(addToWatchList(gDB(), 0, 3));
    // A code or user of 0 is refused, and no row with either 0 is stored.
    EXPECT_EQ(gDB().scalar("SELECT COUNT(*) FROM faboritos WHERE Valor = 0 OR Usuario = 0").toLongLong(), 0);
}

TEST_F(WatchListNotes, RemovingDeletesEveryCopyOfThePairOnly)
{
    ASSERT_EQ(pairs(5, 2), 2);
    // The fixture stores the pair (5, 2) twice. Removal returns how many rows it deleted, and
    // leaves the other pairs of user 5 and user 7 in place.
    EXPECT_EQ(removeFromWatchList(gDB(), 5, 2), 2);
    EXPECT_FALSE(IsFavourite(2));
    EXPECT_EQ(pairs(5, 1), 1);
    EXPECT_EQ(pairs(7, 3), 1);
    EXPECT_EQ(removeFromWatchList(gDB(), 5, 2), 0);
}

TEST_F(WatchListNotes, NotesAreKeptPerCompanyAndNeverBlankedOrStoredUnderNoCompany)
{
    // A company with no note loads as an empty string.
    EXPECT_EQ(loadCompanyNote(gDB(), 1), "");
    EXPECT_TRUE(saveCompanyNote(gDB(), 1, QStringLiteral("Dividendo en mayo.\r\nRevisar 'opa'")));
    EXPECT_TRUE(saveCompanyNote(gDB(), 2, QStringLiteral("Ñandú")));
    EXPECT_EQ(loadCompanyNote(gDB(), 1), "Dividendo en mayo.\r\nRevisar 'opa'");
    EXPECT_TRUE(saveCompanyNote(gDB(), 1, QStringLiteral("Otra")));
    EXPECT_EQ(loadCompanyNote(gDB(), 1), "Otra");
    // Empty text returns false and keeps the stored note. Saving under code 0 is refused in the
    // same way.
    EXPECT_FALSE(saveCompanyNote(gDB(), 1, QString()));
    EXPECT_EQ(loadCompanyNote(gDB(), 1), "Otra") << "an emptied box keeps the note";
    EXPECT_FALSE(saveCompanyNote(gDB(), 0, QStringLiteral("perdida")));
    EXPECT_EQ(gDB().scalar("SELECT COUNT(*) FROM comentarios").toLongLong(), 2) << "one row per company, none for code 0";
    EXPECT_EQ(loadCompanyNote(gDB(), 2), "Ñandú");
}

} // namespace
