// Stowkeep's window: its texts, the three options acting on a click, the
// dialogs and boxes each action shows, and the end of the program after a restore.
#include "backup/back_up.h"

#include <fstream>

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "backup/backup_rules.h"
#include "platform/data/database.h"
#include "platform/data/file_lock.h"
#include "platform/forms/file_dialogs.h"
#include "platform/shell/environment.h"
#include "tests/backup/book_folder.h"
#include "tests/support/message_recorder.h"
#include "tests/support/window_test_main.h"

namespace fs = std::filesystem;
using backup_testing::BookFolder;
using backup_testing::bytesOf;
using backup_testing::filesIn;
using backup_testing::vouchersIn;
using testing_support::MessageRecorder;

namespace {

// Fixed clock that init() installs before every test, so the names the window derives from "now"
// are known ahead: 10 December 2026 at 13:05:09 becomes the suggested file name "(Date 10-12-26)
// (Time 01-05-09 pm)", and timeStamp(kNow) gives the stamp in the safety copy's name.
const QDateTime kNow(QDate(2026, 12, 10), QTime(13, 5, 9));

// Answers the file dialogs with queued paths ("" cancels) and keeps what each asked.
struct Dialogs {
    // Paths handed out in order, one per dialog; once the list is empty each further dialog gets
    // an empty QString, which the tests use as Cancel.
    QStringList answers;
    // Every dialog the window opened, in order, so a test can check its kind, title, suggested
    // name, suffix, filter and folder.
    QList<forms::FileDialog> asked;
    forms::FileDialogHook previous;
    Dialogs()
    {
        // The hook captures this, so paths queued after construction, or after the window exists,
        // are still read when a dialog opens; the hook it replaced is kept so the destructor can
        // put it back for later tests.
        previous = forms::setFileDialogHook([this](QWidget*, const forms::FileDialog& d) {
            asked << d;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }
    ~Dialogs() { forms::setFileDialogHook(std::move(previous)); }
};

QString path(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

} // namespace

class BackUpTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs init before each test function, so every test, data rows included, starts from
    // the same fixed time.
    void init() { shell::setNow(kNow); }

    void showsItsTextsAndTheBookWithNoOptionChosen()
    {
        BookFolder folder(1);
        backup::BackUp window(path(folder.root()));
        // The window is built from the root folder alone; the book path label must end with the
        // book the folder holds.
        QCOMPARE(window.windowTitle(), QStringLiteral("Stowkeep - Tamsel"));
        QCOMPARE(window.findChild<QLabel*>("Label8")->text(), QStringLiteral("STOWKEEP"));
        QVERIFY(window.findChild<QLabel*>("BookPath")->text().endsWith(path(folder.book())));
        const char* frames[][2] = {{"Frame1", "Back-Up Data"}, {"Frame3", "Restore Back-Up"},
                                   {"Frame2", "Compact and Repair Data"}};
        for (const auto& f : frames)
            QCOMPARE(window.findChild<QGroupBox*>(f[0])->title(), QString::fromLatin1(f[1]));
        const char* options[] = {"Back-Up Data", "Restore Back-up", "Compact and Repair Data"};
        // The three options are the radio buttons Op10, Op11 and Op12, matching the indexes that
        // Op1_Click takes elsewhere; none starts checked, so the first click is always a change of
        // choice.
        for (int i = 0; i < 3; ++i) {
            auto* option = window.findChild<QRadioButton*>(QStringLiteral("Op1%1").arg(i));
            QVERIFY(option);
            QCOMPARE(option->text(), QString::fromLatin1(options[i]));
            QVERIFY(!option->isChecked());
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The whole frame must fit a 1024 by 768 screen.
        QVERIFY(window.frameGeometry().width() <= 1024 && window.frameGeometry().height() <= 768);
        for (const char* name : {"Label7", "Label9", "Label1", "Label6"}) {
            const auto* label = window.findChild<QLabel*>(name);
            // A label whose height is below heightForWidth at its present width would cut off its
            // last wrapped line.
            QVERIFY2(label->height() >= label->heightForWidth(label->width()), name);   // no line cut off
        }
    }

    void backUpSavesWhereChosenAndASecondClickRepeatsIt()
    {
        BookFolder folder(2);
        MessageRecorder boxes;
        Dialogs dialogs;
        const fs::path first = folder.root() / "first.mdb";
        const fs::path second = folder.root() / "second.mdb";
        dialogs.answers << path(first) << path(second);
        backup::BackUp window(path(folder.root()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* option = window.findChild<QRadioButton*>("Op10");
        // One point is used for both clicks, so the second click lands where the first one did.
        const QPoint onIndicator(6, option->height() / 2);

        QTest::mouseClick(option, Qt::LeftButton, {}, onIndicator);
        QCOMPARE(dialogs.asked.size(), 1);
        const forms::FileDialog d = dialogs.asked.first();
        QCOMPARE(d.kind, forms::FileDialog::Kind::Save);
        QCOMPARE(d.title, QStringLiteral("Save Back-Up As"));
        QCOMPARE(d.fileName, QStringLiteral("Tamsel Data Back-Up (Date 10-12-26) (Time 01-05-09 pm)"));
        QCOMPARE(d.defaultSuffix, QStringLiteral("mdb"));
        QCOMPARE(d.filter, QStringLiteral("*.mdb"));
        QCOMPARE(d.folder, QDir::homePath());
        // The back-up ran on the first click alone: its dialog was answered with first.mdb and the
        // saved copy holds both vouchers of the book.
        QCOMPARE(boxes.last().title, QStringLiteral("Back-Up Saved"));
        QCOMPARE(boxes.last().text, QStringLiteral("Your back-up has been saved at the selected location."));
        QCOMPARE(vouchersIn(first), 2);

        QVERIFY(option->isChecked());
        // Clicking a radio button that is already checked does not change the choice, yet the
        // window must still act; the second queued path, second.mdb, receives this back-up.
        QTest::mouseClick(option, Qt::LeftButton, {}, onIndicator);   // already chosen: the click repeats the back-up
        QCOMPARE(dialogs.asked.size(), 2);
        QCOMPARE(vouchersIn(second), 2);
        QVERIFY(window.isVisible());
    }

    void aFailedBackUpIsToldAndTheWindowStays()
    {
        BookFolder folder(1);
        MessageRecorder boxes;
        Dialogs dialogs;
        std::ofstream(folder.root() / "note.txt") << "a file";
        // The chosen path runs through note.txt, a plain file, so writing there fails and the
        // system's "Not a directory" text must reach the box.
        dialogs.answers << path(folder.root() / "note.txt" / "copy.mdb");
        backup::BackUp window(path(folder.root()));
        window.show();
        window.Op1_Click(0);
        QCOMPARE(boxes.last().title, QStringLiteral("Back-Up Not Saved"));
        QVERIFY(boxes.last().informationIcon);
        QVERIFY(boxes.last().text.contains(QStringLiteral("Not a directory")));
        QVERIFY(window.isVisible());
    }

    void noAndCancelChangeNothing_data()
    {
        // The option index passed to Op1_Click: 0 back-up, 1 restore, 2 compact.
        QTest::addColumn<int>("index");
        // Only restore and compact ask a question first; the back-up row goes straight to its
        // dialog, so its false here is never used.
        QTest::addColumn<bool>("yes");   // the answer to the question, where there is one
        QTest::newRow("back-up, Cancel in the dialog") << 0 << false;
        QTest::newRow("restore, No") << 1 << false;
        QTest::newRow("restore, Yes then Cancel in the dialog") << 1 << true;
        QTest::newRow("compact, No") << 2 << false;
    }

    void noAndCancelChangeNothing()
    {
        QFETCH(int, index);
        QFETCH(bool, yes);
        BookFolder folder(2);
        MessageRecorder boxes;
        // When the answer is Yes, the restore goes on to its file dialog and that dialog is
        // cancelled.
        Dialogs dialogs;   // no answers: every dialog is cancelled
        if (yes)
            boxes.answer(forms::Answer::Yes);
        const std::string book = bytesOf(folder.book());
        const auto before = filesIn(folder.dbFolder());
        const auto rootBefore = filesIn(folder.root());

        backup::BackUp window(path(folder.root()));
        window.show();
        window.Op1_Click(index);
        QCOMPARE(bytesOf(folder.book()), book);
        QCOMPARE(filesIn(folder.dbFolder()), before);
        // The root is listed as well, so a cancelled back-up leaves no file where a copy could
        // have been written.
        QCOMPARE(filesIn(folder.root()), rootBefore);
        for (const auto& box : boxes.boxes())
            QVERIFY2(box.buttons != forms::Buttons::Ok, qPrintable(box.text));   // only the question, no message
        QVERIFY(window.isVisible());
    }

    void restoreAsksThenReplacesTheBookAndEndsTheProgram()
    {
        BookFolder folder(3);
        const fs::path saved = folder.root() / "saved.mdb";
        // backUp returns a message only on failure, so an empty result means the three-voucher
        // back-up was saved before two more vouchers were added.
        QVERIFY(!backup::backUp(backup::BookFiles(folder.root()), saved));
        folder.addVouchers(2);
        MessageRecorder boxes;
        Dialogs dialogs;
        boxes.answer(forms::Answer::Yes);
        dialogs.answers << path(saved);
        backup::BackUp window(path(folder.root()));
        window.show();

        window.Op1_Click(1);
        // Exactly two boxes: the question, then the result.
        QCOMPARE(boxes.boxes().size(), std::size_t{2});
        const forms::MessageBox question = boxes.boxes().front();
        QCOMPARE(question.title, QStringLiteral("Restore Back-Up"));
        QCOMPARE(question.buttons, forms::Buttons::YesNo);
        QCOMPARE(question.text, QStringLiteral("Are you sure you want to restore your back-up data? It is always "
                                               "advised that you take back-up of your current data before "
                                               "restoring older one."));
        // No is the default answer, so pressing Enter at the question never replaces the book.
        QCOMPARE(question.defaultAnswer, forms::Answer::No);   // Enter never replaces the book
        QVERIFY(!question.informationIcon);
        QCOMPARE(dialogs.asked.first().kind, forms::FileDialog::Kind::Open);
        QCOMPARE(boxes.last().title, QStringLiteral("Back-Up Restored"));
        QCOMPARE(boxes.last().text, QStringLiteral("Your selected back-up has been restored."));
        // A restore hides the window, which ends the program.
        QVERIFY(!window.isVisible());
        QCOMPARE(vouchersIn(folder.book()), 3);
        // Worked count: the back-up held 3 vouchers and 2 more were added, so the replaced book,
        // kept as safety copy 1 under the stamp of kNow, holds 5, while the restored book holds 3.
        QCOMPARE(vouchersIn(folder.dbFolder() / backup::safetyCopyName(backup::timeStamp(kNow), 1)), 5);
    }

    void restoreAndCompactAreRefusedWhileTheMainProgramIsOpen_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("title");
        QTest::newRow("restore") << 1 << QStringLiteral("Back-Up Not Restored");
        QTest::newRow("compact") << 2 << QStringLiteral("Data Not Compacted");
    }

    void restoreAndCompactAreRefusedWhileTheMainProgramIsOpen()
    {
        QFETCH(int, index);
        QFETCH(QString, title);
        BookFolder folder(2);
        const fs::path saved = folder.root() / "saved.mdb";
        QVERIFY(!backup::backUp(backup::BookFiles(folder.root()), saved));
        // A shared lock on the book's lock path plays the main program holding the data file open.
        const platform::FileLock mainProgram = platform::FileLock::take(
            platform::lockPathFor(folder.book().string()), platform::FileLock::Mode::Shared);
        MessageRecorder boxes;
        Dialogs dialogs;
        boxes.answer(forms::Answer::Yes);
        dialogs.answers << path(saved);
        const std::string book = bytesOf(folder.book());
        backup::BackUp window(path(folder.root()));
        // Limits the wait for the lock to 100 ms before the refusal is shown, so the test finishes
        // quickly.
        window.setLockWaitMs(100);
        window.show();

        window.Op1_Click(index);
        QCOMPARE(boxes.last().title, title);
        QVERIFY(boxes.last().text.contains(QStringLiteral("Tamsel Standard still has the data file open")));
        // The refused action leaves the book byte for byte as it was.
        QCOMPARE(bytesOf(folder.book()), book);
        QVERIFY(window.isVisible());
    }

    void compactSaysCompactedAndRepaired()
    {
        BookFolder folder(2);
        MessageRecorder boxes;
        boxes.answer(forms::Answer::Yes);
        backup::BackUp window(path(folder.root()));
        // This runs without show(); only the boxes are checked.
        window.Op1_Click(2);
        QCOMPARE(boxes.boxes().front().title, QStringLiteral("Compact and Repair Data"));
        QCOMPARE(boxes.boxes().front().text,
                 QStringLiteral("Are you sure you want to compact and repair your data? It is always advised that "
                                "you take back-up of your current data before restoring older one."));
        QCOMPARE(boxes.boxes().front().defaultAnswer, forms::Answer::No);
        QCOMPARE(boxes.last().title, QStringLiteral("Data Compacted"));
        QCOMPARE(boxes.last().text, QStringLiteral("Your data has been compacted and repaired."));
        // A successful compaction leaves the book as it was before compacting in the data folder,
        // as safety copy 1 stamped with kNow.
        QVERIFY(fs::exists(folder.dbFolder() / backup::safetyCopyName(backup::timeStamp(kNow), 1)));
    }

    void compactSaysWhatItMendedFromTheLines()
    {
        BookFolder folder(2);
        {
            // A month total edited outside the program.
            platform::Database db = platform::Database::openUnchecked(folder.book().string(),
                                                                      platform::Database::Access::ReadWrite);
            // One account's month debits no longer equal the sum of its lines; compacting rebuilds
            // them, so the message counts 1 account and carries an information icon.
            db.exec("UPDATE AccountMonths SET Debits = Debits + 1 WHERE AccCode = 10101001");
        }
        MessageRecorder boxes;
        boxes.answer(forms::Answer::Yes);
        backup::BackUp window(path(folder.root()));
        window.Op1_Click(2);
        QCOMPARE(boxes.last().title, QStringLiteral("Data Compacted"));
        QCOMPARE(boxes.last().text, QStringLiteral("Your data has been compacted and repaired. These no longer matched "
                                                   "the voucher lines and were rebuilt from them: the month totals of "
                                                   "1 account."));
        QVERIFY(boxes.last().informationIcon);
    }

    void startingRemovesWhatAKilledRunLeftWhereverItWrote()
    {
        BookFolder folder(1);
        // The child exits at once and is reaped, so its pid belongs to a run that has ended; files
        // named with it stand for what a killed run left behind.
        const pid_t ended = ::fork();
        if (ended == 0)
            ::_exit(0);
        ::waitpid(ended, nullptr, 0);
        const fs::path stale = folder.dbFolder() / (".stowkeep-" + std::to_string(ended) + "-1.tmp");
        // Named with this test's own pid, so it belongs to a run that is still alive.
        const fs::path ours = folder.dbFolder() / (".stowkeep-" + std::to_string(::getpid()) + "-99.tmp");
        std::ofstream(stale) << "half a book";
        std::ofstream(ours) << "being written";
        // Being written: its run holds its lock.
        const int held = ::open(ours.c_str(), O_RDONLY | O_CLOEXEC);
        // The exclusive lock marks the file as still being written; the window's start must leave
        // a file whose lock is held, and the lock is released by the close at the end.
        QCOMPARE(::flock(held, LOCK_EX), 0);
        // A back-up killed while it wrote into a folder of the user's: its
        // temporary file and journal there, and the note of that folder beside the book.
        const fs::path chosen = folder.root() / "chosen";
        fs::create_directories(chosen);
        const std::string name = ".stowkeep-" + std::to_string(ended) + "-2.tmp";
        std::ofstream(chosen / name) << "half a back-up";
        std::ofstream(chosen / (name + "-journal")) << "its journal";
        // The .where note beside the book records the folder the ended run was writing into, so
        // the start can find its temporary file and journal there and remove them along with the
        // note.
        const fs::path note = folder.dbFolder() / (".stowkeep-" + std::to_string(ended) + "-1.where");
        std::ofstream(note) << chosen.string() << '\n';
        MessageRecorder boxes;
        backup::BackUp window(path(folder.root()));
        QVERIFY(!fs::exists(stale));
        QVERIFY(fs::exists(ours));
        QVERIFY(!fs::exists(chosen / name));
        QVERIFY(!fs::exists(chosen / (name + "-journal")));
        QVERIFY(!fs::exists(note));
        // This clearing-up happens while the window is built and shows no box.
        QVERIFY(boxes.boxes().empty());
        ::close(held);
    }

    void aMissingBookIsRefusedBeforeAnyQuestionAndNeverMade()
    {
        const QTemporaryDir empty;
        MessageRecorder boxes;
        Dialogs dialogs;
        // The folder is empty, so the book it should hold, DB/tamselstd.MDB, does not exist.
        backup::BackUp window(empty.path());
        for (int index = 0; index < 3; ++index) {
            boxes.clear();
            window.Op1_Click(index);
            // Each option gives exactly one box, the refusal, before any question or dialog.
            QCOMPARE(boxes.boxes().size(), std::size_t{1});
            QVERIFY(boxes.last().text.contains(QStringLiteral("DB/tamselstd.MDB\" was not found")));
        }
        QVERIFY(dialogs.asked.isEmpty());
        // The folder staying empty shows that no option created the book, its data folder or any
        // other file.
        QVERIFY(QDir(empty.path()).isEmpty());
    }
};

WINDOW_TEST_MAIN(BackUpTest)
#include "back_up_test.moc"
