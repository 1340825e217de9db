// The back-up program's temporary files and notes, the journals beside a
// data file, durable writes and byte copies.
#include "backup/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <string_view>
#include <system_error>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "backup/backup_store.h"
#include "backup/refusal.h"

namespace fs = std::filesystem;

namespace backup {

namespace {

constexpr std::string_view kTempPrefix = ".stowkeep-";
constexpr std::string_view kTempSuffix = ".tmp";

// The note, beside the book, of the folder a back-up writes its temporary
// file in, kept while the back-up runs.
constexpr std::string_view kFolderNoteSuffix = ".where";

constexpr std::string_view kJournalSuffix = "-journal";

[[noreturn]] void fail(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// Makes a new file under a name of ours ending in `suffix` in `folder`,
// locked exclusively, and returns its descriptor and name. On a file system
// that can, the file is made without a name, locked and only then linked to
// its name, so that nobody ever sees it unlocked; elsewhere it is locked right
// after it is made. Throws std::system_error.
std::pair<int, fs::path> makeLocked(const fs::path& folder, std::string_view suffix)
{
    static std::atomic<int> counter{0};
    const auto nameFor = [&] {
        return folder / (std::string(kTempPrefix) + std::to_string(::getpid()) + "-" + std::to_string(++counter)
                         + std::string(suffix));
    };
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
    if (fd >= 0) {
        if (::flock(fd, LOCK_EX) != 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            fail("cannot lock a file in " + quoted(folder));
        }
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        for (;;) {
            const fs::path name = nameFor();
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                return {fd, name};
            if (errno != EEXIST)
                break;   // no /proc, or a link refused: made with a name below
        }
        ::close(fd);
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        fail("cannot make a file in " + quoted(folder));
    }
    for (;;) {
        const fs::path name = nameFor();
        fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            fail("cannot make a file in " + quoted(folder));
        if (::flock(fd, LOCK_EX) != 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(name.c_str());
            errno = error;
            fail("cannot lock " + quoted(name));
        }
        return {fd, name};
    }
}

// Whether `name` is one makeLocked gives (a temporary file, its journal or a
// note ending in `suffix`): our prefix, two numbers and the suffix.
bool temporaryName(std::string name, std::string_view suffix)
{
    if (suffix == kTempSuffix && name.ends_with(kJournalSuffix))
        name.resize(name.size() - kJournalSuffix.size());
    if (!name.starts_with(kTempPrefix) || !name.ends_with(suffix))
        return false;
    const std::string middle = name.substr(kTempPrefix.size(), name.size() - kTempPrefix.size() - suffix.size());
    const std::size_t dash = middle.find('-');
    const auto digits = [](std::string_view text) {
        return !text.empty() && text.size() < 12
            && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return dash != std::string::npos && digits(middle.substr(0, dash)) && digits(middle.substr(dash + 1));
}

// Whether the file of ours at `path` was left by a run that has ended: nobody
// holds its lock. A file that cannot be opened is left alone. Never told by
// the process id in its name: a killed run's id is soon another process's (a
// container's first process is 1 every time), and its files would then be
// kept for ever.
bool abandoned(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// Whether the temporary file (or the journal beside one) at `path` is left
// over: its maker ended, or for a journal, its file is gone or left over.
bool leftOver(const fs::path& path)
{
    std::string name = path.string();
    if (!name.ends_with(kJournalSuffix))
        return abandoned(path);
    name.resize(name.size() - kJournalSuffix.size());
    std::error_code ec;
    return !fs::exists(name, ec) ? !ec : abandoned(name);
}

// The temporary files (and their journals) of ended runs in `folder`.
std::vector<fs::path> leftOversIn(const fs::path& folder)
{
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (temporaryName(it->path().filename().string(), kTempSuffix) && leftOver(it->path()))
            found.push_back(it->path());
    return found;
}

} // namespace

void flushToDisk(const fs::path& path, int flags)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "cannot open " + quoted(path));
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (rc != 0)
        throw std::system_error(error, std::generic_category(), "cannot flush " + quoted(path));
}

void flushFolder(const fs::path& folder)
{
    flushToDisk(folder, O_DIRECTORY);
}

TempFile::TempFile(const fs::path& folder)
{
    std::tie(m_fd, m_path) = makeLocked(folder, kTempSuffix);
}

TempFile::~TempFile()
{
    if (!m_path.empty()) {
        std::error_code ignored;   // a leftover temporary file harms nothing; the failure before it matters
        fs::remove(m_path, ignored);
        fs::remove(m_path.string() + std::string(kJournalSuffix), ignored);
    }
    // Closed after the name is gone: a later start never finds it unlocked.
    if (m_fd >= 0)
        ::close(m_fd);
}

void TempFile::release()
{
    m_path.clear();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

FolderNote::FolderNote(const BookFiles& files, const fs::path& folder)
{
    try {
        std::tie(m_fd, m_path) = makeLocked(files.folder, kFolderNoteSuffix);
    } catch (const std::system_error&) {
        return;   // no note: a killed back-up's file there waits for a later back-up into that folder
    }
    const std::string text = folder.string() + "\n";
    [[maybe_unused]] const auto written = ::write(m_fd, text.data(), text.size());
}

FolderNote::~FolderNote()
{
    if (m_path.empty())
        return;
    std::error_code ignored;
    fs::remove(m_path, ignored);
    ::close(m_fd);
}

bool sameFile(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

bool companionOfBook(const fs::path& path, const BookFiles& files)
{
    std::error_code ec;
    const fs::path named = fs::weakly_canonical(path, ec);
    if (ec)
        return false;
    const fs::path book = fs::weakly_canonical(files.book, ec);
    if (ec)
        return false;
    if (named == fs::weakly_canonical(files.lock, ec))
        return true;
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (named == fs::path(book.string() + suffix))
            return true;
    return false;
}

std::optional<fs::path> liveJournalOnceWritten(const fs::path& file)
{
    const fs::path journal = file.string() + std::string(kJournalSuffix);
    std::error_code ec;
    // SQLite reads one byte of a journal that is there; one it cannot open or
    // read it takes for a live one.
    if (fs::exists(journal, ec)) {
        const int fd = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return journal;
        char first = 0;
        const ssize_t n = ::read(fd, &first, 1);
        ::close(fd);
        if (n < 0 || (n == 1 && first != 0))
            return journal;
    }
    const fs::path wal = file.string() + "-wal";
    if (const auto size = fs::file_size(wal, ec); !ec && size > 0)
        return wal;
    return std::nullopt;
}

std::optional<fs::path> liveJournalBeside(const fs::path& file)
{
    // SQLite counts the pages of the file first: with none, it deletes a
    // journal or log beside it as left from an earlier file of that name.
    std::error_code ec;
    if (const auto size = fs::file_size(file, ec); ec || size == 0)
        return std::nullopt;
    return liveJournalOnceWritten(file);
}

void copyBytes(const fs::path& from, const fs::path& to)
{
    const auto failWith = [](const std::string& what) {
        throw std::system_error(errno, std::generic_category(), what);
    };
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        failWith("cannot open " + quoted(from));
    const int out = ::open(to.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        errno = error;
        failWith("cannot open " + quoted(to));
    }
    char buffer[1 << 16];
    ssize_t n = 0;
    bool ok = true;
    while (ok && (n = ::read(in, buffer, sizeof buffer)) != 0) {
        if (n < 0) {
            ok = errno == EINTR;
            continue;
        }
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
            ok = w >= 0 || errno == EINTR;
            done += w > 0 ? w : 0;
        }
    }
    ok = ok && ::fsync(out) == 0;
    const int error = errno;
    ::close(in);
    ::close(out);
    errno = error;
    if (!ok)
        failWith("cannot copy " + quoted(from));
}

int writeFailure(const fs::path& path, off_t offset)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const std::string page(4096, '\0');
    const off_t end = std::max(::lseek(fd, 0, SEEK_END), offset);
    const ssize_t written = ::pwrite(fd, page.data(), page.size(), end);
    const int error = written < 0 ? errno : 0;
    ::close(fd);
    return error;
}

void removeStaleTemporaries(const fs::path& folder)
{
    for (const auto& path : leftOversIn(folder)) {
        std::error_code ignored;   // a file that stays is removed at a later start
        fs::remove(path, ignored);
    }
}

void removeStaleTemporaries(const BookFiles& files)
{
    removeStaleTemporaries(files.folder);
    std::vector<fs::path> notes;
    std::error_code ec;
    for (fs::directory_iterator it(files.folder, ec), end; !ec && it != end; it.increment(ec))
        if (temporaryName(it->path().filename().string(), kFolderNoteSuffix))
            notes.push_back(it->path());
    for (const auto& note : notes) {
        // Held while it is read, so that no other start follows it at the same time.
        const int fd = ::open(note.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;   // its back-up still runs
        }
        std::ifstream in(note);
        std::string folder;
        std::getline(in, folder);
        in.close();
        bool left = false;
        if (!folder.empty()) {
            removeStaleTemporaries(fs::path(folder));
            // A folder out of reach now (a disk not plugged in) keeps its note for a later start.
            std::error_code missing;
            left = !fs::is_directory(folder, missing) || !leftOversIn(folder).empty();
        }
        if (!left) {
            std::error_code ignored;
            fs::remove(note, ignored);
        }
        ::close(fd);
    }
}

} // namespace backup
