// The news page fetched into the program folder and rewritten there: the
// files are the user's alone and never written through a planted link.
#include "online/NewsFetch.h"
#include "support/FileSafety.h"
#include "support/LocalHttpServer.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(NewsFetch, ThePageAndItsRewriteReplaceLinksAndAreTheOwnersOnly)
{
    TestProgramFolder folder(false);
    const PermissiveUmask umask;
    LocalHttpServer server;
    server.serve(QStringLiteral("/n/T/TEF.mc.html"), "uno\rdos\n");
    const PlantedLink page(folder.file(QString::fromLatin1(News::PageFile)));
    const PlantedLink rewritten(folder.file(QString::fromLatin1(News::RewrittenFile)));

    News::Headlines found;
    EXPECT_EQ(News::downloadNewsPage(folder.path(), server.url(QStringLiteral("/n/T/TEF.mc.html")), &found),
              News::Download::Rewritten);
    for (const PlantedLink *link : {&page, &rewritten}) {
        EXPECT_TRUE(link->victimUntouched()) << link->name().toStdString();
        EXPECT_TRUE(link->replacedByPrivateFile()) << link->name().toStdString() << std::oct << " "
                                                   << modeOf(link->name());
    }
    EXPECT_EQ(bytesOf(rewritten.name()), News::rewriteLineEnds("uno\rdos\n"));
}

} // namespace
