/*
 * Checks readTypedDate, which reads day, month and year joined by one separator repeated, '/', '-'
 * or '.'. Two-digit years up to 29 become 20xx and from 30 become 19xx; anything else gives a null
 * QDate.
 */
#include "text/TypedDate.h"

#include <gtest/gtest.h>

TEST(TypedDate, DayFirstWithTheSeparatorsAndCenturiesOfTheRegionalSettings)
{
    const struct {
        const char *text;
        QDate date;
    } cases[] = {
        {"09/01/06", QDate(2006, 1, 9)},   {"9/1/2006", QDate(2006, 1, 9)},  {" 9-1-06 ", QDate(2006, 1, 9)},
        {"9.1.06", QDate(2006, 1, 9)},     {"31/12/29", QDate(2029, 12, 31)}, {"01/01/30", QDate(1930, 1, 1)},
        {"29/02/2004", QDate(2004, 2, 29)}, {"29/02/2005", QDate()},          {"31/04/06", QDate()},
        {"9/1-06", QDate()},               {"9/1", QDate()},                  {"", QDate()},
        {"hoy", QDate()},                  {"09/01/006", QDate()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(readTypedDate(QString::fromLatin1(c.text)), c.date) << c.text;
}
