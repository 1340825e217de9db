// How an action of the back-up program stops with the sentence its user
// reads: the Refused exception, the reasons of SQLite and the system as the
// end of such a sentence, and runAction, which turns what was thrown into it.
#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "backup/backup_store.h"
#include "platform/data/database.h"

namespace backup {

// Unwinds an action with the sentence the user reads.
class Refused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `path` in double quotes, as every message names a file.
std::string quoted(const std::filesystem::path& path);

// The system's text for the error number `error`.
std::string systemReason(int error);

// A message of SQLite or the system, as the end of a sentence.
std::string reasonOf(const std::exception& e);

// Why SQLite could not read `file`: the system's reason when the file may
// not be read (SQLite opens lazily and then says only "unable to open
// database file"), else SQLite's. Asks the system without opening the file,
// so a lock a connection of ours holds on it stays.
std::string reasonOf(const std::filesystem::path& file, const platform::DbError& e);

// "The data file ... is in use by another program[ that is writing to it];
// try the `action` again in a moment.": the book held by another program
// past SQLite's wait, `writing` when what it holds is a save.
Refused bookInUse(const BookFiles& files, const std::string& action, bool writing);

// Runs `work`; a failure of SQLite or the file system becomes `what` + ": " +
// the reason + `after`, thrown as Refused. A Refused passes unchanged.
template <typename Work>
auto step(const std::string& what, const std::string& after, Work&& work)
{
    try {
        return work();
    } catch (const Refused&) {
        throw;
    } catch (const platform::DbError& e) {
        throw Refused(what + ": " + reasonOf(e) + after);
    } catch (const std::system_error& e) {
        // filesystem_error among them: its own text repeats the paths, the code says why.
        throw Refused(what + ": " + systemReason(e.code().value()) + after);
    }
}

// Runs an action's `work` on the book of `files`: its absence, a Refused and
// anything unforeseen come back as the sentence the user reads; nothing when
// the work was done.
Failure runAction(const BookFiles& files, const std::function<void()>& work);

} // namespace backup
