// The users table as the login window and the new-user dialog use it: the
// list of users, the two settings rows (default user, remembered login), the
// password check against the stored hash, and the checks of a new user.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class Database;

namespace UserAccounts {

// Fixed texts in the Password column that mark the two settings rows. A
// stored hash always starts with "$argon2", so no user's row can carry them.
inline const QString MarcaUsuarioPredeterminado = QStringLiteral("PredUsr7Q2");
inline const QString MarcaClaveRecordada = QStringLiteral("RecClv9K4m");
bool isMarker(const QString &password);

// Where the remembered-login token lives (the database keeps only its digest).
inline constexpr const char *RememberedTokenKey = "login/token";

struct Listing {
    QStringList names;       // the users, in the table's order
    QString defaultName;     // the remembered default user ("" when none)
    bool rememberedLogin = false; // a remembered login is stored
};
Listing listUsers(Database &db);
// The entry to select: the default name when listed exactly (same case),
// else the first entry; -1 for an empty list.
int initialSelection(const QStringList &names, const QString &defaultName);

struct Account {
    qint64 clave = 0;
    QString configuracion;
    qint64 maximoDias = 0;
};
// The user of that name whose stored hash verifies the password.
std::optional<Account> checkPassword(Database &db, const QString &name, const QString &password);
// The user of that name when the remembered login belongs to them.
std::optional<Account> checkRememberedLogin(Database &db, const QString &name);

// Remembers the default user's name.
void rememberDefaultUser(Database &db, const QString &name);
// Remembers a login for the named user when `password` is that user's
// password, or when `rememberedShown` and the remembered login is already
// theirs. Otherwise the remembered login is dropped. Returns true when one
// is now remembered.
bool rememberLogin(Database &db, const QString &name, const QString &password, bool rememberedShown);

// The first failing check of a new user, as the message to show; "" when
// the user can be added.
QString newUserProblem(Database &db, const QString &name, const QString &clave1, const QString &clave2);
// Adds the user with the hash of the password; returns the new user number.
qint64 addUser(Database &db, const QString &name, const QString &password);

} // namespace UserAccounts
