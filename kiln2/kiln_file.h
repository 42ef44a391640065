#pragma once
// Files: a thin stdio stream, a whole file held in memory, the user folder that keeps the
// progress file, and saves that replace a file only once its new content is safely on disk.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// A block from the plain allocator, so a reader can grow it in place.
class c_file_buffer
{
public:
    c_file_buffer() = default;
    c_file_buffer(const c_file_buffer&) = delete;
    c_file_buffer& operator=(const c_file_buffer&) = delete;
    ~c_file_buffer() { reset(nullptr, 0); }

    void reset(void* data, uint32_t size)
    {
        std::free(m_p_data);
        m_p_data = data;
        m_size = data ? size : 0;
    }

    // At least one byte is requested, so an empty file still gets a block.
    void allocate(uint32_t size) { reset(std::malloc(size ? size : 1), size); }

    // On failure the old block and size stay.
    bool resize(uint32_t size)
    {
        void* p = std::realloc(m_p_data, size ? size : 1);
        if (!p)
            return false;
        m_p_data = p;
        m_size = size;
        return true;
    }

    void* data() const { return m_p_data; }
    uint32_t size() const { return m_size; }

private:
    void* m_p_data = nullptr;
    uint32_t m_size = 0;
};

class c_file
{
public:
    enum class read_status
    {
        ok,
        missing, // no such file: not worth a message
        failed,  // exists but is no readable regular file
    };

    // Replaceable so that tests can fail a save between its write and its rename.
    static inline int (*m_rename)(const char* from, const char* to) = ::rename;
    // Called with the path of every file opened for reading; tests count the reads through it.
    static inline void (*m_p_open_probe)(const std::string& path) = nullptr;

    c_file() = default;
    c_file(const c_file&) = delete;
    c_file& operator=(const c_file&) = delete;
    ~c_file() { close(); }

    bool open(const std::string& path, const char* mode)
    {
        close();
        m_p_stream = std::fopen(path.c_str(), mode);
        return m_p_stream != nullptr;
    }

    void close()
    {
        if (m_p_stream)
            std::fclose(m_p_stream);
        m_p_stream = nullptr;
    }

    uint32_t read(void* p, uint32_t count) { return static_cast<uint32_t>(std::fread(p, 1, count, m_p_stream)); }

    bool write(const void* p, uint32_t size) { return size == 0 || std::fwrite(p, size, 1, m_p_stream) == 1; }

    // 0 when the stream has no sensible size (not seekable, or beyond 32 bits).
    uint32_t size()
    {
        if (std::fseek(m_p_stream, 0, SEEK_END) != 0)
            return 0;
        const long end = std::ftell(m_p_stream);
        std::rewind(m_p_stream);
        return end < 0 || static_cast<unsigned long>(end) > UINT32_MAX ? 0 : static_cast<uint32_t>(end);
    }

    bool seek(long offset, int origin) { return std::fseek(m_p_stream, offset, origin) == 0; }
    long tell() { return std::ftell(m_p_stream); }
    void rewind() { std::rewind(m_p_stream); }

    // A folder opens for reading on Linux and reports a nonsense size; only regular files hold data.
    bool is_regular() const
    {
        struct stat st;
        return m_p_stream && fstat(fileno(m_p_stream), &st) == 0 && S_ISREG(st.st_mode);
    }

    // Opens a regular file for reading and never blocks doing so. A FIFO would wait in open for
    // a writer and a device may do anything on open, so the type is checked before the open
    // and again on what was opened (the name may have changed in between), and the open itself
    // does not wait.
    static int open_regular_file(const std::string& path, read_status& status)
    {
        struct stat st;
        if (::stat(path.c_str(), &st) != 0) {
            status = errno == ENOENT || errno == ENOTDIR ? read_status::missing : read_status::failed;
            return -1;
        }
        status = read_status::failed;
        if (!S_ISREG(st.st_mode))
            return -1;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                status = read_status::missing;
            return -1;
        }
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return -1;
        }
        status = read_status::ok;
        return fd;
    }

    // The stdio form of open_regular_file, for binary reading.
    bool open_for_reading(const std::string& path, read_status& status)
    {
        close();
        if (m_p_open_probe)
            m_p_open_probe(path);
        const int fd = open_regular_file(path, status);
        if (fd < 0)
            return false;
        m_p_stream = ::fdopen(fd, "rb");
        if (!m_p_stream) {
            ::close(fd);
            status = read_status::failed;
        }
        return m_p_stream != nullptr;
    }

    std::FILE* stream() const { return m_p_stream; }

    // Hands the stream over to the caller, who closes it.
    std::FILE* release_stream()
    {
        std::FILE* stream = m_p_stream;
        m_p_stream = nullptr;
        return stream;
    }

    // Reads a whole regular file into out, with `extra` zero bytes after its content (a
    // terminator for text parsed in place). out is left as it was unless the file could be
    // opened; a short read leaves it empty.
    static read_status read_whole_file(const std::string& path, c_file_buffer& out, uint32_t extra)
    {
        c_file f;
        read_status status = read_status::failed;
        if (!f.open_for_reading(path, status))
            return status;
        struct stat st;
        if (fstat(fileno(f.m_p_stream), &st) != 0 || !S_ISREG(st.st_mode))
            return read_status::failed;
        if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > UINT32_MAX - extra)
            return read_status::failed;
        const uint32_t size = static_cast<uint32_t>(st.st_size);
        out.allocate(size + extra);
        if (!out.data())
            return read_status::failed;
        if (f.read(out.data(), size) != size) {
            out.reset(nullptr, 0);
            return read_status::failed;
        }
        std::memset(static_cast<char*>(out.data()) + size, 0, extra);
        return read_status::ok;
    }

    static bool read_file(const std::string& path, c_file_buffer& out)
    {
        return read_whole_file(path, out, 0) == read_status::ok;
    }

    // $XDG_DATA_HOME, else ~/.local/share, then our own folder; with neither variable set the
    // empty string, so user files resolve against the working directory.
    static std::string get_user_folder()
    {
        std::string base;
        const char* data_home = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (data_home && *data_home)
            base = data_home;
        else if (home && *home)
            base = std::string(home) + "/.local/share";
        else
            return std::string();
        if (base.back() != '/')
            base += '/';
        return base + "Thistlewick/";
    }

    // Creates the missing parents too; true when the folder exists afterwards.
    static bool create_user_folder()
    {
        const std::string folder = get_user_folder();
        if (folder.empty())
            return true;
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        return std::filesystem::is_directory(folder, ec);
    }

    static bool read_user_file(const std::string& name, c_file_buffer& out)
    {
        return read_file(get_user_folder() + name, out);
    }

    static bool write_user_file(const std::string& name, const void* data, uint32_t size)
    {
        if (!create_user_folder())
            return false;
        return write_file_atomic(get_user_folder() + name, data, size);
    }

    // Writes a temporary file beside path, checks every write and the close, flushes it to disk
    // and only then renames it over path. On any failure path keeps its old content, the
    // temporary file is removed and the result is false.
    //
    // Saves into one folder take turns under a lock on the folder, so the temporary file can
    // have one fixed name, path + ".tmp": a save killed half way leaves at most that one file,
    // and the next save writes it anew and renames it away. Where the folder cannot be locked
    // (some network file systems), each save writes a temporary of its own instead, so two
    // programs saving at once still never write into one file; so does a save that finds the
    // fixed name taken by something other than a regular file.
    static bool write_file_atomic(const std::string& path, const void* data, size_t size)
    {
        const int folder = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const lock_result lock = lock_folder(folder);
        bool ok = lock != lock_result::busy;
        if (ok) {
            if (lock == lock_result::locked)
                remove_stale_temporaries(path);
            ok = write_and_rename(path, lock == lock_result::locked, data, size);
        }
        // The rename itself is made durable; not every file system supports it, so it is best
        // effort. Closing the folder releases the lock.
        if (folder >= 0) {
            if (ok)
                ::fsync(folder);
            ::close(folder);
        }
        return ok;
    }

    // How long a save waits for another one into the same folder before it gives up.
    static constexpr int folder_lock_wait_ms = 5000;

private:
    enum class lock_result
    {
        locked,
        unlocked, // no lock to be had here: saves go on without one
        busy,     // another save held it for too long
    };

    static std::string folder_of(const std::string& path)
    {
        const size_t slash = path.rfind('/');
        return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    }

    static lock_result lock_folder(int folder)
    {
        if (folder < 0)
            return lock_result::unlocked;
        for (int waited = 0;; ++waited) {
            if (::flock(folder, LOCK_EX | LOCK_NB) == 0)
                return lock_result::locked;
            if (errno != EWOULDBLOCK && errno != EINTR)
                return lock_result::unlocked;
            if (waited >= folder_lock_wait_ms)
                return lock_result::busy;
            ::usleep(1000);
        }
    }

    // Temporaries named path + ".tmp<pid>_<n>", which saves of earlier versions left behind
    // when they were killed, and which nothing else would ever remove.
    static void remove_stale_temporaries(const std::string& path)
    {
        const size_t slash = path.rfind('/');
        const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp";
        DIR* dir = ::opendir(folder_of(path).c_str());
        if (!dir)
            return;
        while (const dirent* entry = ::readdir(dir)) {
            const char* name = entry->d_name;
            if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0)
                continue;
            const char* p = name + prefix.size();
            const char* digits = p;
            while (*p >= '0' && *p <= '9')
                ++p;
            if (p == digits || *p != '_')
                continue;
            digits = ++p;
            while (*p >= '0' && *p <= '9')
                ++p;
            if (p == digits || *p != '\0')
                continue;
            ::unlinkat(::dirfd(dir), name, 0);
        }
        ::closedir(dir);
    }

    // The fixed temporary path + ".tmp", emptied; -1 when that name is taken by anything but a
    // regular file we may write (a folder, a FIFO, a link, a device), which is left alone.
    static int open_fixed_temporary(const std::string& temp)
    {
        struct stat st;
        if (::lstat(temp.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            return -1;
        // Checked again on what was opened: the name may have changed in between.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd < 0)
            return -1;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // A new temporary of this save's own, path + ".tmp<pid>_<n>".
    static int open_own_temporary(const std::string& path, std::string& temp)
    {
        static unsigned s_counter = 0;
        int fd = -1;
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            temp = path + ".tmp" + std::to_string(getpid()) + "_" + std::to_string(s_counter++);
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST)
                break;
        }
        return fd;
    }

    // Under the folder lock the fixed temporary, unless its name is blocked; then, as without
    // the lock, one of the save's own, so a stray folder or FIFO never stops every later save.
    static bool write_and_rename(const std::string& path, bool locked, const void* data, size_t size)
    {
        std::string temp = path + ".tmp";
        int fd = locked ? open_fixed_temporary(temp) : -1;
        if (fd < 0)
            fd = open_own_temporary(path, temp);
        if (fd < 0)
            return false;

        const char* p = static_cast<const char*>(data);
        size_t left = size;
        bool ok = true;
        while (ok && left > 0) {
            const ssize_t n = ::write(fd, p, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                ok = false;
            else {
                p += n;
                left -= static_cast<size_t>(n);
            }
        }
        ok = ok && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        ok = ok && m_rename(temp.c_str(), path.c_str()) == 0;
        if (!ok)
            ::unlink(temp.c_str());
        return ok;
    }

    FILE* m_p_stream = nullptr;
};
