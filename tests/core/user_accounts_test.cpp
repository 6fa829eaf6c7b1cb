/*
 * Exercises the user-account rules on a fresh program database. It checks which new names and
 * passwords are accepted and with which exact message, and that logins verify a hashed password.
 * It checks that settings rows, marked by their Password value, stay out of the user list. It also
 * checks that a remembered login keeps a random token in the state file and only the token's
 * digest in the database. Each test adds its own users through addUser, and remembering only
 * succeeds once a user's password verifies.
 */
#include "core/Globals.h"
#include "core/Passwords.h"
#include "core/UserAccounts.h"
#include "platform/Recordset.h"
#include "platform/StateFile.h"
#include "support/ProgramFixture.h"

#include <QFile>
#include <sys/stat.h>
#include <gtest/gtest.h>

using namespace UserAccounts;

namespace {

class UserAccountsTest : public ProgramFixture {
protected:
    // Hashing runs at the minimum cost during each test; TearDown restores the interactive cost so
    // later tests do not inherit the lowered one.
    void SetUp() override { Passwords::setDefaultCost(Passwords::minimumCost()); }
    void TearDown() override { Passwords::setDefaultCost(Passwords::interactiveCost()); }

    Database &db() { return gDB(); }
    // Every text stored in the users table, for looking for secrets.
    QStringList allStoredText()
    {
        QStringList out;
        Recordset rs = Recordset::query(db(), QStringLiteral("SELECT * FROM Usuario"));
        // Every column of every row is read, settings rows included, so a secret in any field, not
        // only Password, would be found.
        for (; !rs.eof(); rs.MoveNext())
            for (int i = 0; i < rs.fieldCount(); ++i)
                out << rs.field(i).toString();
        return out;
    }
};

TEST_F(UserAccountsTest, NewUserChecksInOrderWithTheirExactMessages)
{
    // Peña is a real user, while "Otro nombre" exists only as a settings row and still counts as
    // taken.
    addUser(QStringLiteral("Peña"), QStringLiteral("clave1"));
    rememberDefaultUser(QStringLiteral("Otro nombre"));
    struct Case {
        const char *name, *c1, *c2, *message;
    } cases[] = {
        {"Peña", "abcd", "abcd", "Ya existe un usuario con ese nombre, intentelo de nuevo"},
        {"PEÑA", "abcd", "abcd", "Ya existe un usuario con ese nombre, intentelo de nuevo"},
        {"Otro nombre", "abcd", "abcd", "Ya existe un usuario con ese nombre, intentelo de nuevo"}, // a settings row
        {"", "abcd", "abcd", "El nombre no tiene longitud suficiente"},
        {"a", "", "", "El nombre no tiene longitud suficiente"},
        {"ab", "abc", "abc", "El clave no tiene longitud suficiente"},
        {"ab", "abcd", "ABCD", "La claves no coinciden. "},
        {"ab", "abcd", "abcd", ""},
        {"ab", "abcdefghij", "abcdefghij", ""},
        {"O'Brien \"x\"", "ab'c", "ab'c", ""},
    };
    // In these cases the name is checked first: the empty name fails, "a" fails even with empty
    // passwords, and "ab" passes. Then the password must reach 4 characters ("abc" fails), then
    // both entries must match with case. An accepted entry gives an empty string, and quotes in
    // names and passwords are accepted as ordinary characters.
    for (const Case &c : cases)
        EXPECT_EQ(newUserProblem(QString::fromUtf8(c.name), QString::fromUtf8(c.c1), QString::fromUtf8(c.c2)),
                  QString::fromUtf8(c.message))
            << c.name << " / " << c.c1 << " / " << c.c2;
}

TEST_F(UserAccountsTest, LoginChecksThePasswordOfTheNamedUserOnly)
{
    const qint64 ana = addUser(QStringLiteral("ana"), QStringLiteral("ab'cd"));
    const qint64 obrien = addUser(QStringLiteral("O'Brien"), QStringLiteral("' or '1'='1"));
    // Only ana gets stored settings, so the login results can show that they are carried through;
    // O'Brien keeps NULLs.
    db().exec(QStringLiteral("UPDATE Usuario SET Configuracion = '110001010', Maximo_dias = 250 WHERE Clave = ?"), {ana});

    const auto a = checkPassword(QStringLiteral("ana"), QStringLiteral("ab'cd"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->clave, ana);
    EXPECT_EQ(a->configuracion, QStringLiteral("110001010"));
    EXPECT_EQ(a->maximoDias, 250);
    const auto o = checkPassword(QStringLiteral("O'Brien"), QStringLiteral("' or '1'='1"));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->clave, obrien);
    EXPECT_EQ(o->configuracion, QString());
    // NULL settings come back as an empty string and 0 days.
    EXPECT_EQ(o->maximoDias, 0);

    // Passwords compare with case, a quote-laden string gets no further than any other wrong
    // password, and each password opens only its own account.
    EXPECT_FALSE(checkPassword(QStringLiteral("ana"), QStringLiteral("AB'CD")));
    EXPECT_FALSE(checkPassword(QStringLiteral("ana"), QStringLiteral("' or '1'='1")));
    EXPECT_FALSE(checkPassword(QStringLiteral("O'Brien"), QStringLiteral("ab'cd")));
    EXPECT_FALSE(checkPassword(QStringLiteral("nadie"), QStringLiteral("ab'cd")));
    // A marker typed as a password logs nobody in.
    rememberDefaultUser(QStringLiteral("ana"));
    // The settings row carries the name ana too, but its marker must not verify as her password.
    EXPECT_FALSE(checkPassword(QStringLiteral("ana"), MarcaUsuarioPredeterminado));
    EXPECT_FALSE(allStoredText().join(QLatin1Char('|')).contains(QStringLiteral("ab'cd")));
}

TEST_F(UserAccountsTest, SettingsRowsAreNeverListedAndTheDefaultNeedsTheExactName)
{
    addUser(QStringLiteral("bea"), QStringLiteral("clave"));
    addUser(QStringLiteral("Ana"), QStringLiteral("clave"));
    // A row whose Password is the remembered-login marker is a settings row, so 'colado' must not
    // be listed as a user.
    db().exec(QStringLiteral("INSERT INTO Usuario (NOMBRE, Password) VALUES ('colado', ?)"), {MarcaClaveRecordada});
    rememberDefaultUser(QStringLiteral("Ana"));
    Listing l = listUsers();
    // The names come back in the order they were added, not sorted.
    EXPECT_EQ(l.names, (QStringList{QStringLiteral("bea"), QStringLiteral("Ana")}));
    EXPECT_EQ(l.defaultName, QStringLiteral("Ana"));
    // Returns the index of the exact-case match, or 0 when nothing matches (a name differing only
    // in case does not count), and -1 for an empty list.
    EXPECT_EQ(initialSelection(l.names, l.defaultName), 1);
    EXPECT_EQ(initialSelection(l.names, QStringLiteral("ana")), 0);
    EXPECT_EQ(initialSelection(l.names, QStringLiteral("nadie")), 0);
    EXPECT_EQ(initialSelection({}, QStringLiteral("Ana")), -1);
    // Remembering again keeps one settings row.
    rememberDefaultUser(QStringLiteral("bea"));
    // The second remember updates the existing settings row instead of adding another.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Usuario WHERE Password = ?"), {MarcaUsuarioPredeterminado}).toInt(), 1);
    EXPECT_EQ(listUsers().defaultName, QStringLiteral("bea"));
}

TEST_F(UserAccountsTest, ARememberedLoginLogsInOnlyItsUserAndHoldsNoPassword)
{
    const qint64 ana = addUser(QStringLiteral("ana"), QStringLiteral("secreto"));
    addUser(QStringLiteral("bea"), QStringLiteral("otra1"));
    EXPECT_FALSE(listUsers().rememberedLogin);

    // false means the password was typed, so it must verify against ana's hash before anything is
    // remembered.
    EXPECT_TRUE(rememberLogin(QStringLiteral("ana"), QStringLiteral("secreto"), false));
    EXPECT_TRUE(listUsers().rememberedLogin);
    // A remembered login opens only for the name it was made for; bea gets nothing.
    const auto a = checkRememberedLogin(QStringLiteral("ana"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->clave, ana);
    EXPECT_FALSE(checkRememberedLogin(QStringLiteral("bea")));
    EXPECT_FALSE(allStoredText().join(QLatin1Char('|')).contains(QStringLiteral("secreto")));
    // The token lives outside the database; the database holds only its digest.
    const QString token = StateFile::value(QString::fromLatin1(RememberedTokenKey));
    // The token is 64 characters long, and only its digest goes into the database.
    EXPECT_EQ(token.size(), 64);
    EXPECT_FALSE(allStoredText().join(QLatin1Char('|')).contains(token));
    // Remembering again from the mask renews the login for the same user.
    EXPECT_TRUE(rememberLogin(QStringLiteral("ana"), QString(), true));
    // Renewing issues a new token and replaces the old one in the state file.
    EXPECT_NE(StateFile::value(QString::fromLatin1(RememberedTokenKey)), token);
    EXPECT_TRUE(checkRememberedLogin(QStringLiteral("ana")));
    // A copied database without the token file logs nobody in.
    StateFile::setValue(QString::fromLatin1(RememberedTokenKey), Passwords::newToken());
    EXPECT_FALSE(checkRememberedLogin(QStringLiteral("ana")));
}

TEST_F(UserAccountsTest, RememberingAWrongPasswordDropsTheRememberedLogin)
{
    addUser(QStringLiteral("ana"), QStringLiteral("secreto"));
    addUser(QStringLiteral("bea"), QStringLiteral("otra1"));
    ASSERT_TRUE(rememberLogin(QStringLiteral("ana"), QStringLiteral("secreto"), false));
    // The mask of ana's login cannot be remembered for bea.
    EXPECT_FALSE(rememberLogin(QStringLiteral("bea"), QString(), true));
    EXPECT_FALSE(listUsers().rememberedLogin);
    EXPECT_FALSE(checkRememberedLogin(QStringLiteral("ana")));
    // Nor can a word that is nobody's password (the placeholder, say).
    EXPECT_FALSE(rememberLogin(QStringLiteral("ana"), QStringLiteral("clave"), false));
    // The failed attempt keeps exactly one marked settings row, neither deleting it nor adding
    // another.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Usuario WHERE Password = ?"), {MarcaClaveRecordada}).toInt(), 1);
    // The emptied settings row does not make an empty name "existing".
    EXPECT_EQ(newUserProblem(QString(), QStringLiteral("abcd"), QStringLiteral("abcd")),
              QStringLiteral("El nombre no tiene longitud suficiente"));
}

TEST_F(UserAccountsTest, RememberingALoginLeavesTheSettingsFileAsItWasAndKeepsTheTokenPrivate)
{
    // Comments, CRLF line ends and unrelated sections: any rewrite of the file would change these
    // bytes.
    const QByteArray ini = "; ajustes de esta casa\r\n[sites]\r\nprogram=http://example.es/\r\n\r\n"
                           "; el correo\r\n[mail]\r\nprovider=Otro\r\n";
    {
        QFile f(folder.file(QStringLiteral("tolvena.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ini);
    }
    addUser(QStringLiteral("ana"), QStringLiteral("secreto"));
    ASSERT_TRUE(rememberLogin(QStringLiteral("ana"), QStringLiteral("secreto"), false));
    ASSERT_TRUE(rememberLogin(QStringLiteral("ana"), QString(), true));

    QFile f(folder.file(QStringLiteral("tolvena.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The settings file must come back byte for byte, since the remembered login is written only
    // to tolvena.state.
    EXPECT_EQ(f.readAll(), ini);
    EXPECT_EQ(StateFile::path(), folder.file(QStringLiteral("tolvena.state")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(StateFile::path()).constData(), &st), 0);
    // The state file holding the token must be readable and writable by its owner only, mode 0600.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(listUsers().rememberedLogin);
    EXPECT_TRUE(checkRememberedLogin(QStringLiteral("ana")));
}

} // namespace
