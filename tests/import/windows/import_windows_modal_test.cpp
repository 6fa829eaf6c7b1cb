// The file import and the statement import shown through the production
// modal show, with the user's clicks and keys arriving inside the modal
// loops: the folder that the picker hands back, the caret of the folder
// box, the folder list on opening, and Esc in a type-ahead list.
#include "core/windows/FolderPicker.h"
#include "import/windows/FileImportWindow.h"
#include "import/windows/StatementImportWindow.h"
#include "support/FileBytes.h"
#include "support/ModalInput.h"
#include "support/ProgramFixture.h"
#include "support/WidgetInput.h"
#include "widgets/FolderList.h"
#include "widgets/LabelButton.h"
#include "widgets/TypeAheadList.h"
#include "widgets/FolderTree.h"

#include <QDir>
#include <QTreeView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct ImportWindowsModalTest : ProgramFixture {
    ImportWindowsModalTest()
    {
        gDB().exec(QStringLiteral("INSERT INTO Usuario (Clave, NOMBRE, email) VALUES (1, 'ANA', 'ana@correo.es')"));
        g().user = 1;
        fake->realModal = true;
        // The program's one picker starts afresh with each program folder.
        // An earlier test may have left a live picker and an unloaded one
        // still waiting for its deletion: every one of them goes.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("Examinar"))
                w->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        start = QDir(folder.path()).absolutePath();
        deep = start + QStringLiteral("/a/b/c/d/e/f/g/h/i/j/datos");
        QDir().mkpath(deep);
    }

    // The folder list's current folder is the one given and its row lies in
    // view.
    static void expectInView(QTreeView *list, const QString &path)
    {
        const auto *folders = static_cast<const FolderTree *>(list->model());
        EXPECT_EQ(folders->filePath(list->currentIndex()), path);
        const QRect item = list->visualRect(list->currentIndex());
        EXPECT_TRUE(item.height() > 0 && item.top() >= 0 && item.bottom() < list->viewport()->height())
            << path.toStdString() << " lies at " << item.top() << ", out of " << list->viewport()->height();
    }

    QString start;
    QString deep;
};

TEST_F(ImportWindowsModalTest, ExaminarHandsBackTheFolderChosenAndOpensThereAgain)
{
    QStringList boxes;
    // "Examinar", then in the picker: `choose` (or nothing) and "Aceptar";
    // the folder box afterwards.
    auto browse = [&](QWidget *window, const QString &expectedStart, const QString &choose) {
        whenShown(QStringLiteral("Examinar"), [&, expectedStart, choose](QWidget *w) {
            auto *picker = static_cast<FolderPicker *>(w);
            expectInView(picker->Dir1, expectedStart);
            if (!choose.isEmpty())
                picker->setDir1Path(choose);
            userClick(picker->Aceptar);
        });
        userClick(window->findChild<LabelButton *>(QStringLiteral("Label6")));
        boxes << QDir::fromNativeSeparators(window->findChild<QLineEdit *>(QStringLiteral("Text1"))->text());
    };
    whenShown(QStringLiteral("Importar"), [&](QWidget *window) {
        browse(window, start, deep);
        browse(window, deep, QString());
        userClick(window->findChild<LabelButton *>(QStringLiteral("Label4")));
    });
    showFileImport(nullptr);
    EXPECT_EQ(boxes, QStringList({deep, deep}));
}

TEST_F(ImportWindowsModalTest, TheFolderBoxOpensWithTheCaretAfterTheFolder)
{
    writeBytes(folder.file(QStringLiteral("importa.de")), deep.toUtf8() + "\r\n");
    QString shown, typed;
    whenShown(QStringLiteral("Importar"), [&](QWidget *window) {
        auto *box = window->findChild<QLineEdit *>(QStringLiteral("Text1"));
        EXPECT_TRUE(box->hasFocus());
        shown = box->text();
        QTest::keyClick(box, Qt::Key_Slash);
        typed = box->text();
        userClick(window->findChild<LabelButton *>(QStringLiteral("Label4")));
    });
    showFileImport(nullptr);
    EXPECT_EQ(QDir::fromNativeSeparators(shown), deep);
    EXPECT_EQ(typed, shown + QStringLiteral("/"));
}

TEST_F(ImportWindowsModalTest, TheStatementImportsFolderListShowsTheFolderOfItsBox)
{
    whenShown(QStringLiteral("ImportarOp"), [&](QWidget *window) {
        auto *w = static_cast<StatementImportWindow *>(window);
        expectInView(w->Dir1, start);
        w->Text1->setText(deep);
        expectInView(w->Dir1, deep);
        userClick(w->Salir);
    });
    showStatementImport(nullptr);
}

TEST_F(ImportWindowsModalTest, EscInATypeAheadListLeavesTheStatementImportOpen)
{
    gDB().exec(QStringLiteral("INSERT INTO operadores (codigo, nombre) VALUES (1, 'Agencia'), (2, 'Banco')"));
    QStringList seen;
    whenShown(QStringLiteral("ImportarOp"), [&](QWidget *window) {
        auto *w = static_cast<StatementImportWindow *>(window);
        TypeAheadList *box = w->Combo2;
        const struct {
            const char *where;
            bool open;
            QWidget *focus;
        } cases[] = {{"text box, list closed", false, box->Text1},
                     {"text box, list open", true, box->Text1},
                     {"list", true, box->List1}};
        for (const auto &c : cases) {
            if (box->isListOpen() != c.open)
                userClick(box->Flecha);
            c.focus->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(c.focus, Qt::Key_Escape);
            seen << QStringLiteral("%1: %2, %3")
                        .arg(QString::fromLatin1(c.where), w->isVisible() ? "open" : "closed", box->Text());
        }
        if (w->isVisible())
            userClick(w->Salir);
    });
    showStatementImport(nullptr);
    EXPECT_EQ(seen, QStringList({"text box, list closed: open, Agencia", "text box, list open: open, Agencia",
                                 "list: open, Agencia"}));
}

} // namespace
