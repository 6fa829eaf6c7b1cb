#include "main/WatchList.h"

#include "platform/Database.h"

bool addToWatchList(Database &db, qint64 user, qint64 code)
{
    if (user == 0 || code == 0)
        return false;
    // One statement, so that the test and the insert cannot be split.
    return db.exec(QStringLiteral("INSERT INTO faboritos (Usuario, Valor) SELECT ?, ? "
                                  "WHERE NOT EXISTS (SELECT 1 FROM faboritos WHERE Usuario = ? AND Valor = ?)"),
                   {user, code, user, code}) > 0;
}

int removeFromWatchList(Database &db, qint64 user, qint64 code)
{
    return db.exec(QStringLiteral("DELETE FROM faboritos WHERE Valor = ? AND Usuario = ?"), {code, user});
}
