/*
 * Writes whole buffers to a descriptor and handles the paths around a file: links, folder and name
 * parts, missing folders, folder sync. QN_WriteAll returns an errno value, 0 for success, whereas
 * QN_FollowLinks and QN_MakeFolders signal failure by an empty string or false and leave the
 * reason in errno.
 */
#include "model/QN_FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

QN_WriteFunction g_write = nullptr;

}  // namespace

QN_WriteFunction QN_SetWriteFunction(QN_WriteFunction fn)
{
    QN_WriteFunction previous = g_write;
    g_write = fn;
    return previous;
}

int QN_WriteAll(int fd, const void* pData, size_t nBytes)
{
    const char* p = static_cast<const char*>(pData);
    while (nBytes > 0) {
        ssize_t n = g_write ? g_write(fd, p, nBytes) : ::write(fd, p, nBytes);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // Without this exit a write that takes nothing would repeat forever.
        if (n == 0)
            return ENOSPC;
        p += n;
        nBytes -= static_cast<size_t>(n);
    }
    return 0;
}

std::string QN_FollowLinks(std::string path)
{
    // The limit ends circles such as a -> b -> a.
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        // A path that does not exist is also an answer, so a dangling link yields its target's
        // name.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string link(4096, '\0');
        ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        // A result filling the buffer may be cut off, so the link itself is returned instead.
        if (n <= 0 || static_cast<size_t>(n) >= link.size())
            return path;
        link.resize(static_cast<size_t>(n));
        // A relative target counts from the link's folder: /a/b -> c becomes /a/c.
        if (link.front() != '/') {
            size_t slash = path.find_last_of('/');
            link = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + link;
        }
        path = std::move(link);
    }
    errno = ELOOP;
    return std::string();
}

std::string QN_FolderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string QN_NameOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool QN_MakeFolders(const std::string& folder)
{
    if (folder.empty())
        return true;
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) || (errno = ENOTDIR, false);
    size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !QN_MakeFolders(folder.substr(0, slash)))
        return false;
    // For "x/y/" the recursion has already made "x/y", so EEXIST here means success.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

void QN_SyncFolder(const std::string& folder)
{
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
