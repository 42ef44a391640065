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

#include <fcntl.h>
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

    // Reads a whole regular file into out, with `extra` zero bytes after its content (a
    // terminator for text parsed in place). out is left as it was unless the file could be
    // opened; a short read leaves it empty.
    static read_status read_whole_file(const std::string& path, c_file_buffer& out, uint32_t extra)
    {
        c_file f;
        if (!f.open(path, "rb"))
            return errno == ENOENT || errno == ENOTDIR ? read_status::missing : read_status::failed;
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
    static bool write_file_atomic(const std::string& path, const void* data, size_t size)
    {
        std::string temp;
        int fd = -1;
        // A unique name: two programs saving the same file never write into one temporary.
        static unsigned s_counter = 0;
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            temp = path + ".tmp" + std::to_string(getpid()) + "_" + std::to_string(s_counter++);
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST)
                return false;
        }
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
        if (!ok) {
            ::unlink(temp.c_str());
            return false;
        }
        sync_folder_of(path);
        return true;
    }

private:
    // Makes the rename itself durable; not every file system supports it, so it is best effort.
    static void sync_folder_of(const std::string& path)
    {
        const size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }

    FILE* m_p_stream = nullptr;
};
