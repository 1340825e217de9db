// The sentences that end the back-up program's actions, and the reasons of
// SQLite and the system cut to the end of a sentence for the caller to go on.
#include "backup/refusal.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace backup {

std::string quoted(const fs::path& path)
{
    return "\"" + path.string() + "\"";
}

std::string systemReason(int error)
{
    return std::strerror(error);
}

std::string reasonOf(const std::exception& e)
{
    std::string text = e.what();
    if (const auto* db = dynamic_cast<const platform::DbError*>(&e))
        text = db->message();
    while (!text.empty() && (text.back() == '.' || text.back() == '\n'))
        text.pop_back();
    return text;
}

std::string reasonOf(const fs::path& file, const platform::DbError& e)
{
    if (::faccessat(AT_FDCWD, file.c_str(), R_OK, AT_EACCESS) != 0)
        return systemReason(errno);
    return reasonOf(e);
}

Refused bookInUse(const BookFiles& files, const std::string& action, bool writing)
{
    return Refused("The data file " + quoted(files.book) + " is in use by another program"
                   + (writing ? " that is writing to it" : "") + "; try the " + action + " again in a moment.");
}

Failure runAction(const BookFiles& files, const std::function<void()>& work)
{
    if (auto missing = checkBook(files))
        return missing;
    try {
        work();
    } catch (const Refused& e) {
        return std::string(e.what());
    } catch (const std::exception& e) {
        // Anything the steps did not foresee still reaches the user, never silence.
        return "The action stopped unexpectedly: " + reasonOf(e) + ".";
    }
    return std::nullopt;
}

} // namespace backup
