/*
 * UserConfiguration reads a stored digit string into five series flags and four numbers, and
 * writes them back as nine digits. A missing, non-digit or out-of-range character reads or writes
 * as 0. The cases show these ranges: series and candle 0–1, lista and indicador 0–3, and
 * operaciones 0–2.
 */
#include "main/UserConfiguration.h"

#include <gtest/gtest.h>

TEST(UserConfiguration, ReadingAStoredString)
{
    using C = UserConfiguration;
    struct Case {
        const char *stored;
        C expected;
        const char *savedBack;
    } cases[] = {
        {"", C{}, "000000000"},
        {"110102311", C{{1, 1, 0, 1, 0}, 2, 3, 1, 1}, "110102311"},
        {"00001", C{{0, 0, 0, 0, 1}, 0, 0, 0, 0}, "000010000"},   // short: the rest is 0
        {"1x1-1a1b1", C{{1, 0, 1, 0, 1}, 0, 1, 0, 1}, "101010101"}, // not digits: 0
        {"211114211", C{{0, 1, 1, 1, 1}, 0, 2, 1, 1}, "011110211"}, // a box value 2, list 4: 0
        {"000009923", C{{0, 0, 0, 0, 0}, 0, 0, 0, 0}, "000000000"}, // out of range: 0
        {"000000012", C{{0, 0, 0, 0, 0}, 0, 0, 1, 2}, "000000012"}, // the markers box greyed
        {"1111133111111", C{{1, 1, 1, 1, 1}, 3, 3, 1, 1}, "111113311"}, // longer: the first nine
    };
    for (const Case &c : cases) {
        const C got = C::leer(QString::fromLatin1(c.stored));
        EXPECT_EQ(got, c.expected) << c.stored;
        EXPECT_EQ(got.texto(), QString::fromLatin1(c.savedBack)) << c.stored;
    }
}

TEST(UserConfiguration, ValuesOutOfRangeAreWrittenAsZero)
{
    UserConfiguration c;
    c.series = {1, 2, -1, 1, 0};
    c.lista = -1; // no list selected
    c.indicador = 7;
    c.candle = 1;
    c.operaciones = 3;
    // Traced: series {1,2,-1,1,0} gives "10010". Then lista -1 gives 0, indicador 7 gives 0,
    // candle stays 1 and operaciones 3 gives 0.
    EXPECT_EQ(c.texto(), QStringLiteral("100100010"));
}
