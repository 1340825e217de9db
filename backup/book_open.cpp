// The opening of the book shared by the back-up and the compaction, and the
// refusals of the book both say alike.
#include "backup/book_open.h"

#include "backup/backup_store.h"
#include "backup/files.h"
#include "backup/seal.h"
#include "db/layout_check.h"

namespace backup {

const ActionWords kBackUpWords{"back-up", ", so no back-up was written", "restore an earlier back-up"};
const ActionWords kCompactionWords{"compaction", ", so it was not compacted", "restore a back-up"};

Refused bookDamaged(const BookFiles& files, const ActionWords& words, const std::string& why, const std::string& advice)
{
    return Refused("The data file " + quoted(files.book) + " is damaged (" + why + ")" + words.notDone + "; " + advice
                   + ".");
}

std::string adviceFor(const RowFault& fault, const ActionWords& words)
{
    switch (fault.kind) {
    case RowFault::Kind::Derived:
        return "choose \"Compact and Repair Data\", which rebuilds them from the lines, then take the back-up";
    case RowFault::Kind::Amount:
        return "open that voucher in Tamsel Standard and save it again, which sets its amount to the sum of its "
               "debits, or " + words.restore;
    default:
        return words.restore + " instead";
    }
}

platform::Database openBook(const BookFiles& files, const ActionWords& words, Marks& marks)
{
    return step("The data file " + quoted(files.book) + " could not be read", words.notDone + ".", [&] {
        // It writes the book only to roll back the journal of a save that was
        // cut off, which SQLite takes for one only when no connection holds
        // the book for a save (the main program's save in progress is no such
        // journal), and which puts back the book as last committed, as the
        // main program's next start would; a book it may not write it reads
        // as a read-only connection would.
        platform::Database book = openAsItIs(files.book, platform::Database::Access::ReadWrite);
        try {
            marks = readMarks(book);
        } catch (const platform::DbError& e) {
            // Another connection holding the book past the wait is writing it:
            // the main program's long save, or a second Stowkeep compacting it.
            if (e.isBusy())
                throw bookInUse(files, words.name, true);
            // A connection that may not write the book cannot roll back the
            // journal of a save that was cut off; the main program does at its
            // next start.
            if (const auto journal = liveJournalBeside(files.book); journal && !e.isDamage())
                throw Refused("The data file " + quoted(files.book) + " holds a save that was cut off (the journal "
                              + quoted(*journal) + " lies beside it); start Tamsel Standard and close it again, then "
                              "try the " + words.name + " again.");
            if (e.isDamage())
                throw bookDamaged(files, words, e.isNotADatabase() ? std::string("it is no database file") : kBrokenPages,
                                  words.restore + " instead");
            throw;
        }
        if (marks.applicationId != platform::kApplicationId)
            throw Refused("The data file " + quoted(files.book) + " is not a Tamsel Standard database" + words.notDone
                          + ".");
        if (marks.version > platform::kSchemaVersion)
            throw Refused("The data file " + quoted(files.book) + newerText(marks.version) + words.notDone + ".");
        // An older layout is held to the current one once a copy of it is
        // brought up to date, as a restore holds it.
        if (marks.version == platform::kSchemaVersion)
            holdToLayout(book, files, words);
        return book;
    });
}

void holdToLayout(platform::Database& db, const BookFiles& files, const ActionWords& words)
{
    if (const auto differences = db::layoutDifferences(db, {kSealTable}); !differences.empty())
        throw Refused("The data file " + quoted(files.book) + " is not a whole data file of Tamsel Standard ("
                      + listed(differences) + ")" + words.notDone + "; " + words.restore + " instead.");
}

Refused notUpgraded(const BookFiles& files, const ActionWords& words, const platform::DbError& e)
{
    return Refused("The data file " + quoted(files.book) + " could not be brought up to this version: " + reasonOf(e)
                   + words.notDone + "; " + words.restore + " instead.");
}

} // namespace backup
