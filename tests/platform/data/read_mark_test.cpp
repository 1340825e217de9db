// A list's mark: the change is found by a look or by a refused read, told
// once per list, and a list read again starts afresh.
#include "platform/data/read_mark.h"

#include <gtest/gtest.h>

#include "platform/data/database.h"

TEST(ReadMark, TellsTheChangeOncePerListHoweverItIsFound)
{
    for (const bool byLook : {true, false}) {
        SCOPED_TRACE(byLook ? "found by a look" : "found by a refused read");
        platform::Database db = platform::Database::createEmpty(":memory:");
        db.execScript("CREATE TABLE T (N INTEGER)");
        int told = 0;
        platform::ReadMark mark([&told] { ++told; });
        EXPECT_FALSE(mark.check());   // no list: nothing to look at
        mark.set(db, db.changeMark());
        db.scalar("SELECT COUNT(*) FROM T");   // a read changes nothing
        EXPECT_FALSE(mark.check());
        EXPECT_FALSE(mark.changed());

        db.exec("INSERT INTO T VALUES (1)");
        EXPECT_EQ(told, 0);   // nothing looks by itself
        if (byLook)
            EXPECT_TRUE(mark.check());
        else
            mark.refused();
        EXPECT_TRUE(mark.changed());
        EXPECT_TRUE(mark.check());
        mark.refused();
        EXPECT_EQ(told, 1);

        mark.set(db, db.changeMark());   // the list read again
        EXPECT_FALSE(mark.check());
        db.exec("INSERT INTO T VALUES (2)");
        EXPECT_TRUE(mark.check());
        EXPECT_EQ(told, 2);
        mark.clear();
        EXPECT_FALSE(mark.check());
        EXPECT_FALSE(mark.changed());
    }
}
