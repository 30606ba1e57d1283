// Data files: backslash paths under the data root, served from a plain folder or a zip of it.
#include <physfs.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// The asset folders a data root may hold; each may also be a zip named after it.
constexpr std::array<const char*, 5> kAssetFolders = {"graphic", "sound", "music", "data",
                                                      "other"};

// Lines are read from our own buffer: PhysicsFS answers a one-byte read, a tell or an
// end-of-file question for a loose file with system calls of its own.
struct OpenFile {
    PHYSFS_File* file = nullptr;
    std::string buffer;     // sized once; bytes [pos, filled) are still to be read
    std::size_t filled = 0;
    std::size_t pos = 0;
    bool drained = false;  // the file has nothing more to give (its end, or a read error)
    bool at_end = false;
};

constexpr std::size_t kLineBufferSize = 4096;

struct FileLayer {
    bool physfs_ready = false;
    std::string mounted_root;
    std::uint64_t mount_generation = 0;   // what a path names changes with every (un)mount
    std::vector<std::string> mounts;
    std::map<int, OpenFile> open;
    int next_handle = 1;
    std::string archive_key;
};

FileLayer& layer() {
    static FileLayer state;
    return state;
}

bool ensure_physfs() {
    auto& s = layer();
    if (s.physfs_ready) return true;
    if (PHYSFS_init(nullptr) == 0) {
        set_error(std::string("cannot start the file layer: ") +
                  PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode()));
        return false;
    }
    s.physfs_ready = true;
    return true;
}

}  // namespace

std::string to_virtual_path(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) out.push_back(c == '\\' ? '/' : c);
    // PhysicsFS refuses ".." and absolute paths itself; strip a leading slash for clarity.
    while (!out.empty() && out.front() == '/') out.erase(out.begin());
    return out;
}

bool mount_data_root(const std::string& root) {
    if (!ensure_physfs()) return false;
    unmount_data_root();
    auto& s = layer();
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        set_error("data folder not found: " + root);
        return false;
    }
    // A zip of a folder comes first so that a packed data set wins over stray loose files.
    for (const char* folder : kAssetFolders) {
        const fs::path zip = fs::path(root) / (std::string(folder) + ".zip");
        if (fs::is_regular_file(zip, ec)) {
            const std::string mount_point = std::string("/") + folder;
            if (PHYSFS_mount(zip.c_str(), mount_point.c_str(), 1) != 0) {
                s.mounts.push_back(zip.string());
            }
        }
    }
    if (PHYSFS_mount(root.c_str(), "/", 1) == 0) {
        set_error("cannot open data folder " + root + ": " +
                  PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode()));
        return false;
    }
    s.mounts.push_back(root);
    s.mounted_root = root;
    return true;
}

void unmount_data_root() {
    auto& s = layer();
    ++s.mount_generation;
    if (!s.physfs_ready) return;
    // Music plays from its file, which has to be closed for the folder to go.
    close_music_streams();
    for (auto& [handle, f] : s.open) PHYSFS_close(f.file);
    s.open.clear();
    for (const auto& m : s.mounts) PHYSFS_unmount(m.c_str());
    s.mounts.clear();
    s.mounted_root.clear();
}
namespace {

// Zip bytes held in memory, read the way PhysicsFS reads an archive file: every file opened in
// it gets a copy with a position of its own over the shared bytes. (PhysicsFS's own memory
// mount of this version loses a little memory each time one is unmounted.)
struct MemoryIo {
    PHYSFS_Io io{};
    std::shared_ptr<const std::string> bytes;
    PHYSFS_uint64 pos = 0;
};

MemoryIo& memory_of(PHYSFS_Io* io) { return *static_cast<MemoryIo*>(io->opaque); }

std::unique_ptr<MemoryIo> make_memory_io(std::shared_ptr<const std::string> bytes);

PHYSFS_sint64 memory_read(PHYSFS_Io* io, void* buffer, PHYSFS_uint64 len) {
    MemoryIo& m = memory_of(io);
    const PHYSFS_uint64 n = std::min<PHYSFS_uint64>(len, m.bytes->size() - m.pos);
    std::memcpy(buffer, m.bytes->data() + m.pos, n);
    m.pos += n;
    return static_cast<PHYSFS_sint64>(n);
}

int memory_seek(PHYSFS_Io* io, PHYSFS_uint64 offset) {
    MemoryIo& m = memory_of(io);
    if (offset > m.bytes->size()) {
        PHYSFS_setErrorCode(PHYSFS_ERR_PAST_EOF);
        return 0;
    }
    m.pos = offset;
    return 1;
}

PHYSFS_sint64 memory_tell(PHYSFS_Io* io) { return static_cast<PHYSFS_sint64>(memory_of(io).pos); }

PHYSFS_sint64 memory_length(PHYSFS_Io* io) {
    return static_cast<PHYSFS_sint64>(memory_of(io).bytes->size());
}

PHYSFS_Io* memory_duplicate(PHYSFS_Io* io) {
    return &make_memory_io(memory_of(io).bytes).release()->io;
}

int memory_flush(PHYSFS_Io*) { return 1; }

// PhysicsFS hands every copy back here when it is done with it.
void memory_destroy(PHYSFS_Io* io) { std::unique_ptr<MemoryIo> gone(&memory_of(io)); }

std::unique_ptr<MemoryIo> make_memory_io(std::shared_ptr<const std::string> bytes) {
    auto m = std::make_unique<MemoryIo>();
    m->bytes = std::move(bytes);
    m->io.opaque = m.get();
    m->io.read = memory_read;
    m->io.seek = memory_seek;
    m->io.tell = memory_tell;
    m->io.length = memory_length;
    m->io.duplicate = memory_duplicate;
    m->io.flush = memory_flush;
    m->io.destroy = memory_destroy;
    return m;
}

}  // namespace

bool mount_archive_bytes(std::string_view folder, std::string_view zip) {
    if (!ensure_physfs()) return false;
    auto& s = layer();
    if (std::find(kAssetFolders.begin(), kAssetFolders.end(), folder) == kAssetFolders.end()) {
        set_error("not an asset folder: " + std::string(folder));
        return false;
    }
    // No real path looks like this, and the extension tells PhysicsFS to try the zip reader first.
    const std::string name = "<memory>/" + std::string(folder) + ".zip";
    if (const auto old = std::find(s.mounts.begin(), s.mounts.end(), name); old != s.mounts.end()) {
        // Refused while a file of the old archive is open: its reads would lose their bytes.
        if (PHYSFS_unmount(name.c_str()) == 0) {
            set_error("cannot replace the " + std::string(folder) +
                      " archive: " + PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode()));
            return false;
        }
        s.mounts.erase(old);
        ++s.mount_generation;
    }
    auto io = make_memory_io(std::make_shared<const std::string>(zip));
    const std::string mount_point = "/" + std::string(folder);
    // Ahead of everything mounted: like a zip in a data root, it wins over loose files.
    if (PHYSFS_mountIo(&io->io, name.c_str(), mount_point.c_str(), 0) == 0) {
        set_error("cannot open the " + std::string(folder) +
                  " archive: " + PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode()));
        return false;
    }
    io.release();  // PhysicsFS destroys it when it is unmounted
    s.mounts.push_back(name);
    ++s.mount_generation;
    return true;
}

std::uint64_t mount_generation() { return layer().mount_generation; }

namespace {

// A music track is read from its file as it plays, through these, on SDL's audio thread;
// PhysicsFS takes reads of different files from different threads.
PHYSFS_File* stream_file(SDL_RWops* rw) { return static_cast<PHYSFS_File*>(rw->hidden.unknown.data1); }

Sint64 stream_size(SDL_RWops* rw) { return PHYSFS_fileLength(stream_file(rw)); }

Sint64 stream_seek(SDL_RWops* rw, Sint64 offset, int whence) {
    PHYSFS_File* f = stream_file(rw);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR) base = PHYSFS_tell(f);
    if (whence == RW_SEEK_END) base = PHYSFS_fileLength(f);
    if (base < 0 || base + offset < 0 || PHYSFS_seek(f, static_cast<PHYSFS_uint64>(base + offset)) == 0) {
        return SDL_SetError("cannot seek in a music file");
    }
    return base + offset;
}

std::size_t stream_read(SDL_RWops* rw, void* data, std::size_t size, std::size_t count) {
    if (size == 0 || count == 0) return 0;
    const PHYSFS_sint64 n = PHYSFS_readBytes(stream_file(rw), data, size * count);
    return n > 0 ? static_cast<std::size_t>(n) / size : 0;
}

std::size_t stream_write(SDL_RWops*, const void*, std::size_t, std::size_t) {
    SDL_SetError("music files are read only");
    return 0;
}

int stream_close(SDL_RWops* rw) {
    const int closed = PHYSFS_close(stream_file(rw));
    SDL_FreeRW(rw);
    return closed != 0 ? 0 : -1;
}

}  // namespace

SDL_RWops* open_stream(std::string_view path) {
    if (!ensure_physfs()) return nullptr;
    PHYSFS_File* f = PHYSFS_openRead(to_virtual_path(path).c_str());
    if (f == nullptr) return nullptr;
    // The decoder asks for a few kilobytes at a time; fewer, larger reads of the file.
    constexpr PHYSFS_uint64 kStreamBuffer = 32768;
    PHYSFS_setBuffer(f, kStreamBuffer);
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        PHYSFS_close(f);
        return nullptr;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = f;
    rw->size = stream_size;
    rw->seek = stream_seek;
    rw->read = stream_read;
    rw->write = stream_write;
    rw->close = stream_close;
    return rw;
}

void shutdown_files() {
    auto& s = layer();
    if (!s.physfs_ready) return;
    unmount_data_root();
    PHYSFS_deinit();
    s.physfs_ready = false;
}

std::string archive_key() {
    if (!options().archive_key.empty()) return options().archive_key;
    if (const char* env = std::getenv("MOSAIQ_ARCHIVE_KEY"); env != nullptr && *env != '\0') return env;
    return "Kiwi_Box";
}

void set_archive_key(std::string_view key) {
    // Only the first 12 characters count; zip archives need no key, so it is only remembered.
    layer().archive_key = std::string(key.substr(0, 12));
}

bool file_exists(std::string_view path) {
    if (!ensure_physfs()) return false;
    const std::string v = to_virtual_path(path);
    PHYSFS_Stat st;
    return PHYSFS_stat(v.c_str(), &st) != 0 && st.filetype == PHYSFS_FILETYPE_REGULAR;
}

std::int64_t file_size(std::string_view path) {
    if (!ensure_physfs()) return -1;
    const std::string v = to_virtual_path(path);
    PHYSFS_Stat st;
    if (PHYSFS_stat(v.c_str(), &st) == 0 || st.filetype != PHYSFS_FILETYPE_REGULAR) return -1;
    return st.filesize;
}

int file_open(std::string_view path) {
    if (!ensure_physfs()) return 0;
    auto& s = layer();
    const std::string v = to_virtual_path(path);
    PHYSFS_File* f = PHYSFS_openRead(v.c_str());
    if (f == nullptr) return 0;
    const int handle = s.next_handle++;
    if (s.next_handle <= 0) s.next_handle = 1;
    OpenFile& of = s.open[handle];
    of = OpenFile{};
    of.file = f;
    return handle;
}

namespace {

bool is_sjis_lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// True while a byte is waiting in the buffer, refilling it from the file when it is used up.
bool has_byte(OpenFile& of) {
    if (of.pos < of.filled) return true;
    if (of.drained) return false;
    if (of.buffer.empty()) of.buffer.resize(kLineBufferSize);
    const PHYSFS_sint64 n = PHYSFS_readBytes(of.file, of.buffer.data(), of.buffer.size());
    of.filled = n > 0 ? static_cast<std::size_t>(n) : 0;
    of.pos = 0;
    if (n <= 0) of.drained = true;
    return n > 0;
}

// Lead-range bytes right before `end`, back to `start` at most.
std::size_t leads_before(const char* start, const char* end) {
    std::size_t n = 0;
    while (end - n > start && is_sjis_lead(static_cast<unsigned char>(*(end - n - 1)))) ++n;
    return n;
}

}  // namespace

int file_read_line(int file, std::string& line) {
    line.clear();
    auto& s = layer();
    auto it = s.open.find(file);
    if (it == s.open.end()) return -1;
    OpenFile& of = it->second;
    if (of.at_end || !has_byte(of)) {
        of.at_end = true;
        return -1;
    }
    // The buffer is taken a stretch at a time, from one CR to the next. A lead byte takes the
    // next byte with it, CR or not; lead-range bytes pair up from the stretch's start (the
    // start of the line, or the byte after a whole character), so an odd run of them before a
    // CR makes that CR a trail byte.
    bool trail_next = false;   // the last byte taken is a lead byte whose trail is still to come
    while (has_byte(of)) {
        const char* start = of.buffer.data() + of.pos;
        const char* end = of.buffer.data() + of.filled;
        if (trail_next) {
            line.push_back(*start++);
            ++of.pos;
            trail_next = false;
            if (start == end) continue;
        }
        const auto* cr = static_cast<const char*>(
            std::memchr(start, '\r', static_cast<std::size_t>(end - start)));
        if (cr == nullptr) {
            line.append(start, static_cast<std::size_t>(end - start));
            trail_next = leads_before(start, end) % 2 == 1;
            of.pos = of.filled;
            continue;
        }
        if (leads_before(start, cr) % 2 == 1) {
            line.append(start, static_cast<std::size_t>(cr + 1 - start));
            of.pos += static_cast<std::size_t>(cr + 1 - start);
            continue;
        }
        line.append(start, static_cast<std::size_t>(cr - start));
        of.pos += static_cast<std::size_t>(cr + 1 - start);
        if (!has_byte(of)) {
            line.push_back('\r');
            break;
        }
        if (of.buffer[of.pos] == '\n') {
            ++of.pos;
            return 0;
        }
        // The byte after a lone CR starts over: it may itself be a CR or a lead byte.
        line.push_back('\r');
    }
    return 0;
}

bool file_eof(int file) {
    auto& s = layer();
    auto it = s.open.find(file);
    if (it == s.open.end()) return true;
    return it->second.at_end || !has_byte(it->second);
}

int file_close(int file) {
    auto& s = layer();
    auto it = s.open.find(file);
    if (it == s.open.end()) return -1;
    const int ok = PHYSFS_close(it->second.file);
    s.open.erase(it);
    return ok != 0 ? 0 : -1;
}

std::optional<std::string> read_file(std::string_view path) {
    if (!ensure_physfs()) return std::nullopt;
    const std::string v = to_virtual_path(path);
    PHYSFS_File* f = PHYSFS_openRead(v.c_str());
    if (f == nullptr) return std::nullopt;
    // Room for the size the file says, so the music's megabytes are not copied over and over
    // as the string grows; an archive states sizes it may not hold, so only up to a bound.
    constexpr PHYSFS_sint64 kTrustedLength = 4 << 20;
    std::string out;
    const PHYSFS_sint64 length = PHYSFS_fileLength(f);
    if (length > 0) out.reserve(static_cast<std::size_t>(std::min(length, kTrustedLength)));
    std::array<char, 65536> buffer;   // only the bytes read are used: no clearing
    for (;;) {
        const PHYSFS_sint64 n = PHYSFS_readBytes(f, buffer.data(), buffer.size());
        if (n < 0) {
            PHYSFS_close(f);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buffer.data(), static_cast<std::size_t>(n));
    }
    PHYSFS_close(f);
    return out;
}

}  // namespace platform
