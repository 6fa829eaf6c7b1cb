// The users table as the login window, the new-user dialog, the user-data
// window and the main window's close use it: the list of users, the two
// settings rows (default user, remembered login), the password check against
// the stored hash, the checks of a new user, a user's mail settings and
// chart settings. Every function works on the program database (gDB) and
// throws DatabaseError when the engine refuses a statement; no function
// hands a stored hash to its caller.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace UserAccounts {

// Fixed texts in the Password column that mark the two settings rows. A
// stored hash always starts with "$argon2", so no user's row can carry them.
inline const QString MarcaUsuarioPredeterminado = QStringLiteral("PredUsr7Q2");
inline const QString MarcaClaveRecordada = QStringLiteral("RecClv9K4m");
bool isMarker(const QString &password);

// Where the remembered-login token lives: an entry of the program's state
// file (platform/StateFile.h); the database keeps only its digest.
inline constexpr const char *RememberedTokenKey = "login/token";

struct Listing {
    QStringList names;       // the users, in the table's order
    QString defaultName;     // the remembered default user ("" when none)
    bool rememberedLogin = false; // a remembered login is stored
};
Listing listUsers();
// The entry to select: the default name when listed exactly (same case),
// else the first entry; -1 for an empty list.
int initialSelection(const QStringList &names, const QString &defaultName);

struct Account {
    qint64 clave = 0;
    QString configuracion;
    qint64 maximoDias = 0;
};
// The user of that name whose stored hash verifies the password. The busy
// cursor shows while the hashes are checked.
std::optional<Account> checkPassword(const QString &name, const QString &password);
// The user of that name when the remembered login belongs to them.
std::optional<Account> checkRememberedLogin(const QString &name);

// Remembers the default user's name.
void rememberDefaultUser(const QString &name);
// Remembers a login for the named user when `password` is that user's
// password, or when `rememberedShown` and the remembered login is already
// theirs. Otherwise the remembered login is dropped. Returns true when one
// is now remembered. The token goes to the state file, its digest to the
// settings row.
bool rememberLogin(const QString &name, const QString &password, bool rememberedShown);

// The first failing check of a new user, as the message to show; "" when
// the user can be added.
QString newUserProblem(const QString &name, const QString &clave1, const QString &clave2);
// Adds the user with the hash of the password, under the busy cursor;
// returns the new user number.
qint64 addUser(const QString &name, const QString &password);

// The user's name and mail settings (the columns NOMBRE, email, Direccion,
// Poblacion and CodigoPost).
struct MailSettings {
    QString nombre;
    QString email;
    QString pop;        // Direccion
    QString smtp;       // Poblacion
    QString usuarioPop; // CodigoPost
};
// The settings of user `clave` (Null columns as ""); nothing when there is
// no such row.
std::optional<MailSettings> mailSettings(qint64 clave);
// Writes the five columns of user `clave`'s row.
void saveMailSettings(qint64 clave, const MailSettings &settings);

// Stores the user's configuration string and days shown in the chart; a
// user number with no row (0 for nobody) writes nothing.
void saveChartSettings(qint64 clave, const QString &configuracion, qint64 maximoDias);

} // namespace UserAccounts
