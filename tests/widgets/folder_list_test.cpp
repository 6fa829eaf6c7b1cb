// The folder list keeps the folder set on it in view while folders arrive
// and move the rows, until the user acts; what other programs write into a
// folder shown is shown once the writing settles, and only when a folder
// came or went; a folder opened while unreadable is read again once it can be.
#include "widgets/FolderList.h"
#include "widgets/FolderTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool currentInView(const FolderList &list)
{
    // Its row, that is: a deep folder's name may still run past the right edge.
    const QRect item = list.visualRect(list.currentIndex());
    return item.height() > 0 && item.top() >= 0 && item.bottom() < list.viewport()->height();
}

} // namespace

TEST(FolderList, KeepsItsFolderInViewAsTheRowsMoveUntilTheUserActs)
{
    QTemporaryDir dir;
    const QString deep = QDir(dir.path()).absoluteFilePath(QStringLiteral("a/b/c/d/e/f/g/h/datos"));
    ASSERT_TRUE(QDir().mkpath(deep));
    FolderList list;
    list.resize(240, 90);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

    EXPECT_FALSE(list.setPath(deep + QStringLiteral("/nada")));
    ASSERT_TRUE(list.setPath(deep));
    EXPECT_EQ(list.path(), deep);
    EXPECT_TRUE(currentInView(list));

    // Rows arriving above the folder push it down; the list follows it.
    list.scrollToTop();
    ASSERT_FALSE(currentInView(list));
    emit list.folders()->layoutChanged();
    EXPECT_TRUE(currentInView(list));

    // Once the user scrolls, the list stays where the user put it.
    QWheelEvent wheel(QPointF(5, 5), list.viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list.viewport(), &wheel);
    list.scrollToTop();
    emit list.folders()->layoutChanged();
    EXPECT_FALSE(currentInView(list));
    // Shown again, it shows its folder.
    list.hide();
    list.show();
    EXPECT_TRUE(currentInView(list));
}

namespace {

// Counts the paints of a widget.
struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Runs the window's events until `done` holds, for at most a generous while.
template <typename Done> bool waitFor(Done done)
{
    for (int turn = 0; turn < 2000 && !done(); ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return done();
}

// What other programs change waits, however long the test takes, until the
// test lets it settle.
constexpr int kHeld = 24 * 3600 * 1000;

// Shows the list on the screen with its changes held.
bool showHeld(FolderList &list)
{
    list.folders()->settleTimer().setInterval(kHeld);
    list.resize(240, 200);
    list.show();
    return QTest::qWaitForWindowExposed(&list);
}

} // namespace

TEST(FolderList, AFolderWrittenInABurstIsShownOnceWhenTheWritingSettles)
{
    // Another program writes 100 files into a folder shown open, each
    // written under a passing name and renamed, and, in the second case,
    // makes 10 folders among them.
    const struct Case {
        const char *name;
        int folders;
    } cases[] = {{"files only", 0}, {"files and folders", 10}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString written = QDir(dir.path()).absoluteFilePath(QStringLiteral("escritos"));
        ASSERT_TRUE(QDir().mkpath(written + QStringLiteral("/antigua")));
        FolderList list;
        FolderTree &tree = *list.folders();
        ASSERT_TRUE(showHeld(list));
        PaintCount counter;
        list.viewport()->installEventFilter(&counter);
        list.setRootIndex(tree.index(dir.path()));
        ASSERT_TRUE(list.setPath(written));
        const QPersistentModelIndex folder = list.currentIndex();
        list.expand(folder);
        ASSERT_EQ(tree.rowCount(folder), 1);
        // The list drawn open, before the writing starts.
        ASSERT_TRUE(waitFor([&] { return counter.paints > 0; }));
        QCoreApplication::processEvents();
        counter.paints = 0;
        // The changes of the folder's rows, and of rows elsewhere in the
        // tree: other programs make and remove folders in the temporary
        // folder's tree, and a row removed anywhere has the list laid out
        // and drawn again.
        int rowChanges = 0, elsewhere = 0;
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            QObject::connect(&tree, signal, &list, [&](const QModelIndex &parent) { ++(parent == folder ? rowChanges : elsewhere); });

        // The writing, with the window's events running between the writes.
        for (int k = 0; k < 100; ++k) {
            const QString passing = QDir(written).filePath(QStringLiteral("parte.tmp"));
            QFile file(passing);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("datos");
            file.close();
            ASSERT_TRUE(QFile::rename(passing, QDir(written).filePath(QStringLiteral("extracto%1.txt").arg(k))));
            if (k % 10 == 9 && k / 10 < c.folders) {
                ASSERT_TRUE(QDir(written).mkdir(QStringLiteral("carpeta%1").arg(k / 10)));
            }
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(waitFor([&] { return tree.changesWaiting().contains(written); })) << "the changes were reported";
        EXPECT_TRUE(tree.settleTimer().isActive());
        EXPECT_EQ(rowChanges + elsewhere, 0) << "nothing is shown while the writing goes on";
        EXPECT_EQ(counter.paints, 0);

        // It settles: the folder shows its folders as they are now, in one
        // change, and is drawn again only when a folder came.
        tree.settleTimer().setInterval(0);
        ASSERT_TRUE(waitFor([&] { return !tree.changesWaiting().contains(written); }));
        tree.settleTimer().setInterval(kHeld);
        QStringList shown;
        for (int row = 0; row < tree.rowCount(folder); ++row)
            shown << tree.index(row, 0, folder).data().toString();
        QStringList expected{QStringLiteral("antigua")};
        for (int k = 0; k < c.folders; ++k)
            expected << QStringLiteral("carpeta%1").arg(k);
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(rowChanges, c.folders ? 1 : 0);
        if (c.folders) {
            EXPECT_TRUE(waitFor([&] { return counter.paints > 0; })) << "the new folders are drawn";
        }
        QCoreApplication::processEvents();
        // Each change has the list laid out and, as it keeps its folder in
        // view, maybe scrolled: at most two paints a change. A folder that
        // only got files is not drawn again.
        EXPECT_LE(counter.paints, 2 * (rowChanges + elsewhere)) << elsewhere << " changes elsewhere";
        list.viewport()->removeEventFilter(&counter);
    }
}

namespace {

// While it lives, the test reads the file system as a user whom a folder's
// permissions can keep out. A test run as root, whom none keeps out, runs
// that while as another user, keeping root as its saved user to come back to.
class AsPlainUser {
public:
    AsPlainUser() : root_(::geteuid() == 0)
    {
        if (root_)
            switched_ = ::setresuid(kNobody, kNobody, 0) == 0;
    }
    ~AsPlainUser()
    {
        if (switched_)
            (void)::setresuid(0, 0, 0);
    }
    // False when a test run as root could not leave it.
    bool ready() const { return !root_ || switched_; }

private:
    static constexpr uid_t kNobody = 65534;
    bool root_;
    bool switched_ = false;
};

bool setMode(const QString &path, mode_t mode) { return ::chmod(QFile::encodeName(path).constData(), mode) == 0; }

QStringList rowsOf(const FolderTree &tree, const QModelIndex &folder)
{
    QStringList names;
    for (int row = 0; row < tree.rowCount(folder); ++row)
        names << tree.index(row, 0, folder).data().toString();
    return names;
}

} // namespace

TEST(FolderList, AFolderOpenedWhileUnreadableShowsWhatIsMadeInItOnceItCanBeRead)
{
    // A folder is opened while no one may read it; then it is made readable
    // and a folder is made in it. The new folder shows once the change
    // settles, or, while the change waits, when the folder is opened again
    // by a click on its row.
    const struct Case {
        const char *name;
        bool settles;
    } cases[] = {{"the change settles", true}, {"opened again", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(setMode(dir.path(), 0755));
        const QString locked = QDir(dir.path()).absoluteFilePath(QStringLiteral("cerrada"));
        ASSERT_TRUE(QDir().mkdir(locked));
        ASSERT_TRUE(setMode(locked, 0));
        FolderList list;
        FolderTree &tree = *list.folders();
        ASSERT_TRUE(showHeld(list));
        list.setRootIndex(tree.index(dir.path()));

        QPersistentModelIndex folder;
        {
            const AsPlainUser plain;
            ASSERT_TRUE(plain.ready());
            ASSERT_FALSE(QFileInfo(locked).isReadable()) << "the folder cannot be read";
            ASSERT_TRUE(list.setPath(locked));
            folder = list.currentIndex();
            list.expand(folder);
            EXPECT_EQ(tree.rowCount(folder), 0);
            EXPECT_FALSE(tree.hasChildren(folder)) << "no arrow";
        }

        ASSERT_TRUE(setMode(locked, 0755));
        ASSERT_TRUE(QDir(locked).mkdir(QStringLiteral("nueva")));
        ASSERT_TRUE(waitFor([&] { return tree.changesWaiting().contains(dir.path()); })) << "the change was reported";
        // Lets the changes waiting settle, and holds the next ones again.
        auto settle = [&tree] {
            tree.settleTimer().setInterval(0);
            const bool settled = waitFor([&] { return tree.changesWaiting().isEmpty(); });
            tree.settleTimer().setInterval(kHeld);
            return settled;
        };
        if (c.settles) {
            ASSERT_TRUE(settle());
        } else {
            EXPECT_EQ(tree.rowCount(folder), 0) << "nothing is shown while the change waits";
            const QRect row = list.visualRect(folder);
            ASSERT_TRUE(row.isValid());
            QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        }
        EXPECT_EQ(rowsOf(tree, folder), QStringList{QStringLiteral("nueva")});
        EXPECT_TRUE(tree.hasChildren(folder));
        list.expand(folder);
        EXPECT_TRUE(list.visualRect(tree.index(0, 0, folder)).isValid()) << "the new folder is drawn";

        // Read from then on: what is made in it later shows too.
        ASSERT_TRUE(QDir(locked).mkdir(QStringLiteral("otra")));
        ASSERT_TRUE(waitFor([&] { return tree.changesWaiting().contains(locked); })) << "watched";
        ASSERT_TRUE(settle());
        EXPECT_EQ(rowsOf(tree, folder), (QStringList{QStringLiteral("nueva"), QStringLiteral("otra")}));
    }
}

TEST(FolderList, AFolderUnderOneThatCanBePassedThroughButNotListedIsFound)
{
    // <dir>/paso/solo/datos, where the user may pass through paso and solo
    // (the search permission) without listing them, as a shared or another
    // user's folder often is; beside them, a folder the user may not enter.
    const struct Case {
        const char *name;
        mode_t mode; // of paso and solo
        bool found;
    } cases[] = {
        {"passed through, not listed (0311)", 0311, true},
        {"passed through, not listed (0711)", 0711, true},
        {"not to be entered", 0, false},
        {"not to be entered, listed (0744)", 0744, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(setMode(dir.path(), 0755));
        const QString paso = QDir(dir.path()).absoluteFilePath(QStringLiteral("paso"));
        const QString solo = paso + QStringLiteral("/solo");
        const QString datos = solo + QStringLiteral("/datos");
        ASSERT_TRUE(QDir().mkpath(datos));
        ASSERT_TRUE(QDir().mkpath(paso + QStringLiteral("/otra")));
        ASSERT_TRUE(setMode(paso, c.mode));
        ASSERT_TRUE(setMode(solo, c.mode));
        FolderList list;
        FolderTree &tree = *list.folders();
        ASSERT_TRUE(showHeld(list));
        list.setRootIndex(tree.index(dir.path()));
        {
            const AsPlainUser plain;
            ASSERT_TRUE(plain.ready());
            ASSERT_FALSE(QFileInfo(solo).isReadable()) << "the folder cannot be listed";
            const QString before = list.path();
            EXPECT_EQ(list.setPath(datos), c.found);
            if (c.found) {
                EXPECT_EQ(list.path(), datos);
                // Only the folders on the path show in the folders that
                // cannot be listed.
                const QModelIndex pasoRow = tree.index(paso);
                EXPECT_EQ(rowsOf(tree, pasoRow), QStringList{QStringLiteral("solo")});
                EXPECT_EQ(rowsOf(tree, tree.index(solo)), QStringList{QStringLiteral("datos")});
                EXPECT_TRUE(list.visualRect(list.currentIndex()).isValid()) << "the folder is drawn";
            } else {
                EXPECT_EQ(list.path(), before) << "nothing changes";
            }
        }
        ASSERT_TRUE(setMode(paso, 0755));
        ASSERT_TRUE(setMode(solo, 0755));
        if (!c.found)
            continue;
        // Once it may be listed, a folder opened again lists every subfolder.
        const QPersistentModelIndex pasoRow = tree.index(paso);
        tree.openAgain(pasoRow);
        EXPECT_EQ(rowsOf(tree, pasoRow), (QStringList{QStringLiteral("otra"), QStringLiteral("solo")}));
        EXPECT_EQ(list.path(), datos) << "the folder stays current";
    }
}
