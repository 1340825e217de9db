// The look at the book for a shown list: on a scroll and by a timer while
// started, a failed look swallowed, and a list read again when the book
// changed or could not be asked.
#include "platform/forms/book_watch.h"

#include <stdexcept>

#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "tests/support/window_test_main.h"

class BookWatchTest : public QObject {
    Q_OBJECT

private slots:
    void looksOnAScrollAndByItsTimerWhileStarted()
    {
        QScrollBar bar;
        bar.setRange(0, 100);
        int looks = 0;
        forms::BookWatch watch(&bar, &bar, [&looks] {
            ++looks;
            return false;
        });
        QCOMPARE(watch.objectName(), QStringLiteral("BookWatch"));
        auto* timer = watch.findChild<QTimer*>();
        QVERIFY(timer);
        QCOMPARE(timer->interval(), forms::BookWatch::kIntervalMs);
        QVERIFY(!timer->isActive());
        bar.setValue(10);
        QCOMPARE(looks, 1);
        watch.start();
        QVERIFY(timer->isActive());
        QMetaObject::invokeMethod(timer, "timeout");
        QCOMPARE(looks, 2);
        watch.stop();
        QVERIFY(!timer->isActive());
    }

    void aFailedLookIsLeftToTheReadAgain_data()
    {
        QTest::addColumn<int>("book");   // 0 where it was, 1 changed, 2 cannot be asked
        QTest::addColumn<bool>("readAgain");
        QTest::newRow("the book where it was") << 0 << false;
        QTest::newRow("the book changed") << 1 << true;
        QTest::newRow("the book cannot be asked") << 2 << true;
    }
    void aFailedLookIsLeftToTheReadAgain()
    {
        QFETCH(int, book);
        QFETCH(bool, readAgain);
        forms::BookWatch watch(nullptr, nullptr, [book] {
            if (book == 2)
                throw std::runtime_error("database is locked");
            return book == 1;
        });
        watch.look();   // throws nothing
        QCOMPARE(watch.mustReadAgain(), readAgain);
    }
};

WINDOW_TEST_MAIN(BookWatchTest)
#include "book_watch_test.moc"
