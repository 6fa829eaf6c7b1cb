/*
 * Tests the platform services. isOpenableUrl is expected to accept only the web and mail cases
 * listed, and isProgramReport only report files written directly in the program folder. The
 * production input and message boxes are driven through whenShown handlers, which run inside the
 * box's modal loop. A handler must therefore be registered before the call that shows the box,
 * because that call returns only once the box closes. The last test checks which window each box
 * is placed over.
 */
#include "platform/Services.h"
#include "support/BoxTexts.h"
#include "support/ModalInput.h"
#include "support/TestProgramFolder.h"
#include "support/WindowPlaces.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE here returns only from this helper, not from the calling test.
void writeFile(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("<html></html>");
}

} // namespace

TEST(Services, OnlyWebAndMailAddressesOpen)
{
    struct Case { const char *url; bool ok; } cases[] = {
        {"http://www.example.es/", true}, {"https://example.es/a?b=c", true},
        {"mailto:alguien@example.es", true}, {"file:///tmp/tolvena.htm", false},
        {"javascript:alert(1)", false}, {"ftp://example.es/", false}, {"cmd.exe /c dir", false},
        {"http://", false}, {"/usr/bin/xterm", false}, {"mailto:", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isOpenableUrl(QUrl(QString::fromLatin1(c.url))), c.ok) << c.url;
}

TEST(Services, OnlyAReportWrittenInTheProgramFolderOpensAsAFile)
{
    TestProgramFolder folder(false);
    QTemporaryDir outside;
    writeFile(folder.file("historico.htm"));
    writeFile(folder.file("tolvena.HTML"));
    writeFile(folder.file("notas.txt"));
    writeFile(outside.filePath("ajeno.htm"));
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    writeFile(folder.file("sub/otro.htm"));
    ASSERT_TRUE(QDir(folder.path()).mkdir("carpeta.htm"));
    // A link inside the folder whose name looks like a report but which leads to the outside file.
    ASSERT_TRUE(QFile::link(outside.filePath("ajeno.htm"), folder.file("enlace.htm")));

    // Extension case does not matter ("tolvena.HTML"), and a path that passes through "sub/.." but
    // ends in the folder still counts. A path that starts from the folder and climbs out to the
    // outside directory does not.
    struct Case { QString path; bool ok; } cases[] = {
        {folder.file("historico.htm"), true},
        {folder.file("tolvena.HTML"), true},
        {folder.file("sub/../historico.htm"), true},
        {folder.file("notas.txt"), false},         // not a report
        {folder.file("tolvena.ini"), false},
        {folder.file("nada.htm"), false},          // never written
        {outside.filePath("ajeno.htm"), false},    // outside the folder
        {folder.file("../" + QFileInfo(outside.path()).fileName() + "/ajeno.htm"), false},
        {folder.file("sub/otro.htm"), false},      // below it, not in it
        {folder.file("carpeta.htm"), false},       // a folder
        {folder.file("enlace.htm"), false},        // a link leading out
        {QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isProgramReport(c.path), c.ok) << c.path.toStdString();
}

TEST(Services, TheInputBoxHandsBackWhatTheUserTyped)
{
    // The production box, driven from inside its modal loop.
    const struct {
        const char *typed;
        bool accept;
        const char *answer;
    } cases[] = {{"Ana Perez", true, "Ana Perez"}, {"Ana", false, ""}};
    for (const auto &c : cases) {
        whenShown(QStringLiteral("QInputDialog"), [&](QWidget *w) {
            auto *box = w->findChild<QLineEdit *>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->hasFocus());
            // Ctrl+A selects the prefilled "previo", so the typed text replaces it and the first
            // answer is "Ana Perez" rather than the text appended to "previo".
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, QString::fromUtf8(c.typed));
            QTest::keyClick(box, c.accept ? Qt::Key_Return : Qt::Key_Escape);
        });
        EXPECT_EQ(desktopServices().inputBox(QStringLiteral("Nombre :"), QStringLiteral("Titular"),
                                             QStringLiteral("previo")),
                  QString::fromUtf8(c.answer))
            << c.typed;
    }
}

// A prompt may carry a text from outside (a mail's subject, an attachment's
// name): the production box shows it as it is, never as markup or a link.
TEST(Services, TheMessageBoxShowsItsPromptAsPlainText)
{
    // The prompt carries an anchor tag. The box must show these characters as they are, tags
    // included, and not as a link.
    const QString prompt = QStringLiteral("Adjunto no guardado: <a href=\"https://example.org/\">pulse aquí</a>.txt");
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    whenShown(QStringLiteral("QMessageBox"), [&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        const ShownMessage message = shownMessage(box);
        ASSERT_NE(message.document, nullptr);
        shown = message.document->toPlainText();
        // Read inside the handler, while the box still exists.
        format = box->textFormat();
        QTest::keyClick(w, Qt::Key_Return);
    });
    // The flags are combined by adding their int values. The Return key press in the handler is
    // expected to yield Msg::OK.
    EXPECT_EQ(desktopServices().msgBox(prompt, int(Msg::OKOnly) + int(Msg::Exclamation), QStringLiteral("Atención")),
              int(Msg::OK));
    EXPECT_EQ(shown, prompt);
    EXPECT_EQ(format, Qt::PlainText);
}

TEST(Services, BothBoxesStandOverTheWindowTheySpeakFor)
{
    // The modal window shown, wherever the window system has left the focus;
    // with no window modal or active, the main window.
    QWidget principal;
    principal.setObjectName(QStringLiteral("Principal"));
    principal.resize(600, 400);
    principal.show();
    // Registered as the fallback owner for boxes. It is reset at the end so later tests do not see
    // a widget that no longer exists.
    setProgramMainWindow(&principal);
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("Dialogo"));
    const struct {
        const char *kind;
        std::function<void()> raise;
    } boxes[] = {
        {"QMessageBox", [] { desktopServices().msgBox(QStringLiteral("Hola"), Msg::OKOnly, QStringLiteral("Atención")); }},
        {"QInputDialog", [] { desktopServices().inputBox(QStringLiteral("Nombre :"), QStringLiteral("Titular"), {}); }},
    };
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.kind);
        // Registers a handler for the next box of this kind: it checks that the box stands over
        // `window`, then closes it with Escape.
        const auto expectOver = [&b](QWidget *window) {
            whenShown(QString::fromLatin1(b.kind), [window](QWidget *box) {
                EXPECT_TRUE(standsOver(box, window)) << window->objectName().toStdString();
                QTest::keyClick(box, Qt::Key_Escape);
            });
        };
        // Inside the dialog's modal loop the main window is activated, so focus sits away from the
        // modal dialog. The box must still stand over the dialog.
        whenShown(QStringLiteral("Dialogo"), [&](QWidget *) {
            principal.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
            expectOver(&dialog);
            b.raise();
            // Ends the modal loop that showModal started.
            dialog.reject();
        });
        desktopServices().showModal(&dialog);

        // With no modal dialog shown and no active window, the box is expected over the main
        // window.
        QApplication::setActiveWindow(nullptr);
        expectOver(&principal);
        b.raise();
    }
    setProgramMainWindow(nullptr);
}
