// The folder list keeps the folder set on it in view while the folders,
// read in the background, arrive and move the rows, until the user acts.
#include "widgets/FolderList.h"

#include <QDir>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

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
