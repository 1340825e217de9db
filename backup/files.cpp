// Temporary files are named after their maker, so that a later start tells
// what a killed run left from what a running one is writing.
#include "backup/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <signal.h>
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

// The process that made the file named `name` (a temporary file, its journal,
// or a note ending in `suffix`), or nothing when `name` is no name tempPathIn
// gives.
std::optional<pid_t> temporaryOwner(std::string name, std::string_view suffix = kTempSuffix)
{
    if (name.ends_with("-journal"))
        name.resize(name.size() - std::string_view("-journal").size());
    if (!name.starts_with(kTempPrefix) || !name.ends_with(suffix))
        return std::nullopt;
    const std::string middle = name.substr(kTempPrefix.size(), name.size() - kTempPrefix.size() - suffix.size());
    const std::size_t dash = middle.find('-');
    const auto digits = [](std::string_view text) {
        return !text.empty() && text.size() < 10
            && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (dash == std::string::npos || !digits(middle.substr(0, dash)) || !digits(middle.substr(dash + 1)))
        return std::nullopt;
    return static_cast<pid_t>(std::stol(middle.substr(0, dash)));
}

// Whether the process `owner` has ended. EPERM: it runs under another user;
// only ESRCH says it is gone.
bool ended(std::optional<pid_t> owner)
{
    return owner && *owner > 0 && ::kill(*owner, 0) != 0 && errno == ESRCH;
}

} // namespace

fs::path tempPathIn(const fs::path& folder, std::string_view suffix)
{
    static std::atomic<int> counter{0};
    return folder / (std::string(kTempPrefix) + std::to_string(::getpid()) + "-" + std::to_string(++counter)
                     + std::string(suffix));
}

void probeWritable(const fs::path& folder, const std::string& what, const std::string& after)
{
    const fs::path probe = tempPathIn(folder);
    const int fd = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0)
        throw Refused(what + ": " + systemReason(errno) + after);
    ::close(fd);
    ::unlink(probe.c_str());
}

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

void removeTemp(const fs::path& path)
{
    std::error_code ignored;
    fs::remove(path, ignored);
    fs::remove(path.string() + "-journal", ignored);
}

TempFile::~TempFile()
{
    if (!m_path.empty())
        removeTemp(m_path);
}

FolderNote::FolderNote(const BookFiles& files, const fs::path& folder)
    : m_path{tempPathIn(files.folder, kFolderNoteSuffix)}
{
    std::ofstream out(m_path);
    out << folder.string() << '\n';
}

FolderNote::~FolderNote()
{
    std::error_code ignored;
    fs::remove(m_path, ignored);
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

std::optional<fs::path> journalBeside(const fs::path& file)
{
    for (const char* suffix : {"-journal", "-wal"}) {
        const fs::path journal = file.string() + suffix;
        std::error_code ec;
        if (fs::exists(journal, ec))
            return journal;
    }
    return std::nullopt;
}

void copyBytes(const fs::path& from, const fs::path& to)
{
    const auto fail = [](const std::string& what) {
        throw std::system_error(errno, std::generic_category(), what);
    };
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        fail("cannot open " + quoted(from));
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        errno = error;
        fail("cannot make " + quoted(to));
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
        fail("cannot copy " + quoted(from));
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
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!ended(temporaryOwner(it->path().filename().string())))
            continue;
        std::error_code ignored;   // a file that stays is removed at a later start
        fs::remove(it->path(), ignored);
    }
}

void removeStaleTemporaries(const BookFiles& files)
{
    removeStaleTemporaries(files.folder);
    std::vector<fs::path> notes;
    std::error_code ec;
    for (fs::directory_iterator it(files.folder, ec), end; !ec && it != end; it.increment(ec))
        if (ended(temporaryOwner(it->path().filename().string(), kFolderNoteSuffix)))
            notes.push_back(it->path());
    for (const auto& note : notes) {
        std::ifstream in(note);
        std::string folder;
        std::getline(in, folder);
        in.close();
        bool left = false;
        if (!folder.empty()) {
            removeStaleTemporaries(fs::path(folder));
            // A folder out of reach now (a disk not plugged in) keeps its note for a later start.
            std::error_code missing;
            left = !fs::is_directory(folder, missing);
            for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
                left = left || ended(temporaryOwner(it->path().filename().string()));
        }
        if (!left) {
            std::error_code ignored;
            fs::remove(note, ignored);
        }
    }
}

} // namespace backup
