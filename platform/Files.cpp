/*
 * Loads whole files into memory and replaces files through a temporary neighbour. The reader
 * judges the descriptor it has opened and asks NotARegularFile about the path only to word a
 * failed open; the writer asks it beforehand and goes on for a regular or missing target. Both
 * transfer loops go on after EINTR and after partial transfers.
 */
#include "platform/Files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumo {
namespace {

std::string Quoted(const std::filesystem::path& file) { return file.string(); }

std::string KindName(mode_t mode) {
    if (S_ISDIR(mode)) return "is a directory";
    if (S_ISFIFO(mode)) return "is a FIFO";
    if (S_ISCHR(mode)) return "is a character device";
    if (S_ISBLK(mode)) return "is a block device";
    if (S_ISSOCK(mode)) return "is a socket";
    return "is not a regular file";
}

}  // namespace

std::string NotARegularFile(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        // stat follows links, so a link to nothing gives ENOENT just like a missing name; lstat on
        // the link itself tells them apart. errno is copied first because lstat may overwrite it.
        const int err = errno;
        struct stat link {};
        if (err == ENOENT && ::lstat(file.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) return "is a dangling link";
        return err == ENOENT ? "does not exist" : std::strerror(err);
    }
    return S_ISREG(st.st_mode) ? std::string() : KindName(st.st_mode);
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = Quoted(file) + ": " + why;
        return std::nullopt;
    };
    // O_NONBLOCK: opening a FIFO without a writer must not wait; the kind is
    // checked on the open descriptor, so a file swapped after a check is caught.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const std::string why = NotARegularFile(file);
        return fail(why.empty() ? std::strerror(errno) : why);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const std::string why = std::strerror(errno);
        ::close(fd);
        return fail(why);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(KindName(st.st_mode));
    }
    std::string text;
    // The size is only an allocation hint: the loop reads until read returns 0, so a file that
    // grows or reports size 0 still comes in whole.
    if (st.st_size > 0) text.reserve(static_cast<size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            const std::string why = std::strerror(errno);
            ::close(fd);
            return fail(why);
        }
    }
    ::close(fd);
    return text;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    if (file.empty()) {
        error = "no file name given";
        return false;
    }
    const std::string why = NotARegularFile(file);
    // This text must match the one NotARegularFile returns, or creating a new file would be
    // refused.
    if (!why.empty() && why != "does not exist") {
        // Writing "through" a device or FIFO would replace it; refuse instead.
        error = "cannot write " + Quoted(file) + ": it " + why;
        return false;
    }
    // Staying in the same directory lets the rename replace the name in one step; the process id
    // keeps two processes apart, as in save.txt.tmp-41 for process 41.
    std::filesystem::path temp = file;
    temp += ".tmp-" + std::to_string(::getpid());
    auto fail = [&](const std::string& cause, int fd) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        error = "cannot write " + Quoted(file) + ": " + cause;
        return false;
    };
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + Quoted(file) + ": " + std::strerror(errno);
        return false;
    }
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(std::strerror(errno), fd);
        }
        // write may take fewer bytes than offered: of 10 it may take 6, and the next round offers
        // the last 4.
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The data must be on the disk before the rename, or a crash could leave the name on an
    // incomplete file. EINVAL passes, as it means the file does not support syncing.
    if (::fsync(fd) != 0 && errno != EINVAL) return fail(std::strerror(errno), fd);
    // From here on fail gets -1, so the descriptor is not closed twice.
    if (::close(fd) != 0) return fail(std::strerror(errno), -1);
    if (::rename(temp.c_str(), file.c_str()) != 0) return fail(std::strerror(errno), -1);
    return true;
}

}  // namespace lumo
