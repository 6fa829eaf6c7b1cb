#include "core/Globals.h"
#include "core/Passwords.h"
#include "core/UserAccounts.h"
#include "platform/Recordset.h"
#include "platform/Settings.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

using namespace UserAccounts;

namespace {

class UserAccountsTest : public ::testing::Test {
protected:
    void SetUp() override { Passwords::setDefaultCost(Passwords::minimumCost()); }
    void TearDown() override { Passwords::setDefaultCost(Passwords::interactiveCost()); }

    Database &db() { return *folder.db(); }
    // Every text stored in the users table, for looking for secrets.
    QStringList allStoredText()
    {
        QStringList out;
        Recordset rs = Recordset::query(db(), QStringLiteral("SELECT * FROM Usuario"));
        for (; !rs.eof(); rs.MoveNext())
            for (int i = 0; i < rs.fieldCount(); ++i)
                out << rs.field(i).toString();
        return out;
    }

    TestProgramFolder folder;
};

TEST_F(UserAccountsTest, NewUserChecksInOrderWithTheirExactMessages)
{
    addUser(db(), QStringLiteral("Peña"), QStringLiteral("clave1"));
    rememberDefaultUser(db(), QStringLiteral("Otro nombre"));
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
    for (const Case &c : cases)
        EXPECT_EQ(newUserProblem(db(), QString::fromUtf8(c.name), QString::fromUtf8(c.c1), QString::fromUtf8(c.c2)),
                  QString::fromUtf8(c.message))
            << c.name << " / " << c.c1 << " / " << c.c2;
}

TEST_F(UserAccountsTest, LoginChecksThePasswordOfTheNamedUserOnly)
{
    const qint64 ana = addUser(db(), QStringLiteral("ana"), QStringLiteral("ab'cd"));
    const qint64 obrien = addUser(db(), QStringLiteral("O'Brien"), QStringLiteral("' or '1'='1"));
    db().exec(QStringLiteral("UPDATE Usuario SET Configuracion = '110001010', Maximo_dias = 250 WHERE Clave = ?"), {ana});

    const auto a = checkPassword(db(), QStringLiteral("ana"), QStringLiteral("ab'cd"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->clave, ana);
    EXPECT_EQ(a->configuracion, QStringLiteral("110001010"));
    EXPECT_EQ(a->maximoDias, 250);
    const auto o = checkPassword(db(), QStringLiteral("O'Brien"), QStringLiteral("' or '1'='1"));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->clave, obrien);
    EXPECT_EQ(o->configuracion, QString());
    EXPECT_EQ(o->maximoDias, 0);

    EXPECT_FALSE(checkPassword(db(), QStringLiteral("ana"), QStringLiteral("AB'CD")));
    EXPECT_FALSE(checkPassword(db(), QStringLiteral("ana"), QStringLiteral("' or '1'='1")));
    EXPECT_FALSE(checkPassword(db(), QStringLiteral("O'Brien"), QStringLiteral("ab'cd")));
    EXPECT_FALSE(checkPassword(db(), QStringLiteral("nadie"), QStringLiteral("ab'cd")));
    // A marker typed as a password logs nobody in.
    rememberDefaultUser(db(), QStringLiteral("ana"));
    EXPECT_FALSE(checkPassword(db(), QStringLiteral("ana"), MarcaUsuarioPredeterminado));
    EXPECT_FALSE(allStoredText().join(QLatin1Char('|')).contains(QStringLiteral("ab'cd")));
}

TEST_F(UserAccountsTest, SettingsRowsAreNeverListedAndTheDefaultNeedsTheExactName)
{
    addUser(db(), QStringLiteral("bea"), QStringLiteral("clave"));
    addUser(db(), QStringLiteral("Ana"), QStringLiteral("clave"));
    db().exec(QStringLiteral("INSERT INTO Usuario (NOMBRE, Password) VALUES ('colado', ?)"), {MarcaClaveRecordada});
    rememberDefaultUser(db(), QStringLiteral("Ana"));
    Listing l = listUsers(db());
    EXPECT_EQ(l.names, (QStringList{QStringLiteral("bea"), QStringLiteral("Ana")}));
    EXPECT_EQ(l.defaultName, QStringLiteral("Ana"));
    EXPECT_EQ(initialSelection(l.names, l.defaultName), 1);
    EXPECT_EQ(initialSelection(l.names, QStringLiteral("ana")), 0);
    EXPECT_EQ(initialSelection(l.names, QStringLiteral("nadie")), 0);
    EXPECT_EQ(initialSelection({}, QStringLiteral("Ana")), -1);
    // Remembering again keeps one settings row.
    rememberDefaultUser(db(), QStringLiteral("bea"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Usuario WHERE Password = ?"), {MarcaUsuarioPredeterminado}).toInt(), 1);
    EXPECT_EQ(listUsers(db()).defaultName, QStringLiteral("bea"));
}

TEST_F(UserAccountsTest, ARememberedLoginLogsInOnlyItsUserAndHoldsNoPassword)
{
    const qint64 ana = addUser(db(), QStringLiteral("ana"), QStringLiteral("secreto"));
    addUser(db(), QStringLiteral("bea"), QStringLiteral("otra1"));
    EXPECT_FALSE(listUsers(db()).rememberedLogin);

    EXPECT_TRUE(rememberLogin(db(), QStringLiteral("ana"), QStringLiteral("secreto"), false));
    EXPECT_TRUE(listUsers(db()).rememberedLogin);
    const auto a = checkRememberedLogin(db(), QStringLiteral("ana"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->clave, ana);
    EXPECT_FALSE(checkRememberedLogin(db(), QStringLiteral("bea")));
    EXPECT_FALSE(allStoredText().join(QLatin1Char('|')).contains(QStringLiteral("secreto")));
    // The token lives outside the database; the database holds only its digest.
    const QString token = Settings::text(QString::fromLatin1(RememberedTokenKey));
    EXPECT_EQ(token.size(), 64);
    EXPECT_FALSE(allStoredText().join(QLatin1Char('|')).contains(token));
    // Remembering again from the mask renews the login for the same user.
    EXPECT_TRUE(rememberLogin(db(), QStringLiteral("ana"), QString(), true));
    EXPECT_NE(Settings::text(QString::fromLatin1(RememberedTokenKey)), token);
    EXPECT_TRUE(checkRememberedLogin(db(), QStringLiteral("ana")));
    // A copied database without the token file logs nobody in.
    Settings::setValue(QString::fromLatin1(RememberedTokenKey), Passwords::newToken());
    EXPECT_FALSE(checkRememberedLogin(db(), QStringLiteral("ana")));
}

TEST_F(UserAccountsTest, RememberingAWrongPasswordDropsTheRememberedLogin)
{
    addUser(db(), QStringLiteral("ana"), QStringLiteral("secreto"));
    addUser(db(), QStringLiteral("bea"), QStringLiteral("otra1"));
    ASSERT_TRUE(rememberLogin(db(), QStringLiteral("ana"), QStringLiteral("secreto"), false));
    // The mask of ana's login cannot be remembered for bea.
    EXPECT_FALSE(rememberLogin(db(), QStringLiteral("bea"), QString(), true));
    EXPECT_FALSE(listUsers(db()).rememberedLogin);
    EXPECT_FALSE(checkRememberedLogin(db(), QStringLiteral("ana")));
    // Nor can a word that is nobody's password (the placeholder, say).
    EXPECT_FALSE(rememberLogin(db(), QStringLiteral("ana"), QStringLiteral("clave"), false));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Usuario WHERE Password = ?"), {MarcaClaveRecordada}).toInt(), 1);
    // The emptied settings row does not make an empty name "existing".
    EXPECT_EQ(newUserProblem(db(), QString(), QStringLiteral("abcd"), QStringLiteral("abcd")),
              QStringLiteral("El nombre no tiene longitud suficiente"));
}

} // namespace
