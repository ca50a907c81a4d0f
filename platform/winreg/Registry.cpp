#include "platform/winreg/Registry.h"

#include "platform/winreg/AtomicFile.h"
#include "platform/winreg/FileLock.h"
#include "platform/winreg/Hive.h"
#include "platform/winreg/LumenoHome.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace winreg {

namespace {

struct OpenKey {
    int root = 0;
    std::vector<std::string> path;
    REGSAM access = 0;
};

// What identifies one version of the hive file: a writer always replaces the file, so a new
// inode (or size, or time) means the cached tree is stale.
struct FileSignature {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long mtimeSec = 0;
    long mtimeNsec = 0;
    bool operator==(const FileSignature&) const = default;
};

struct State {
    std::recursive_mutex mutex;
    std::map<HKEY, OpenKey> handles;
    HKEY nextHandle = 0x100;
    bool cacheValid = false;
    std::string cachePath;
    FileSignature cacheSignature;
    Hive hive;
};

State& Registry()
{
    static State state;
    return state;
}

bool IsRoot(HKEY key) { return key >= HKEY_CLASSES_ROOT && key <= HKEY_DYN_DATA; }

LONG Resolve(State& s, HKEY key, OpenKey& out)
{
    if (IsRoot(key)) {
        out = OpenKey{int(key - HKEY_CLASSES_ROOT), {}, KEY_ALL_ACCESS};
        return ERROR_SUCCESS;
    }
    auto it = s.handles.find(key);
    if (it == s.handles.end()) return ERROR_INVALID_HANDLE;
    out = it->second;
    return ERROR_SUCCESS;
}

// "" is the key itself; one trailing "\" is ignored; an empty component is a bad path.
LONG SplitSubKey(const std::string& subKey, std::vector<std::string>& parts)
{
    parts.clear();
    std::string text = subKey;
    if (!text.empty() && text.back() == '\\') text.pop_back();
    if (text.empty()) return subKey.empty() ? ERROR_SUCCESS : ERROR_BAD_PATHNAME;
    std::string current;
    for (char c : text) {
        if (c == '\\') {
            if (current.empty()) return ERROR_BAD_PATHNAME;
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (current.empty()) return ERROR_BAD_PATHNAME;
    parts.push_back(current);
    return ERROR_SUCCESS;
}

std::vector<std::string> Join(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    std::vector<std::string> out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

// Brings the cached tree up to date with the file.
LONG Load(State& s)
{
    std::string path = HivePath();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    FileSignature sig;
    if (fd < 0) {
        if (errno != ENOENT) return ERROR_CANTREAD;
    } else {
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            ::close(fd);
            return ERROR_CANTREAD;
        }
        sig = FileSignature{true, st.st_dev, st.st_ino, st.st_size, long(st.st_mtim.tv_sec), long(st.st_mtim.tv_nsec)};
    }
    if (s.cacheValid && s.cachePath == path && s.cacheSignature == sig) {
        if (fd >= 0) ::close(fd);
        return ERROR_SUCCESS;
    }
    s.cacheValid = false;
    if (fd < 0) {
        s.hive.Clear();
    } else {
        std::string text;
        char buffer[65536];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                ::close(fd);
                return ERROR_CANTREAD;
            }
            if (n == 0) break;
            text.append(buffer, size_t(n));
        }
        ::close(fd);
        // A damaged file is never overwritten: every call fails until someone repairs it.
        if (!s.hive.Parse(text)) return ERROR_BADDB;
    }
    s.cachePath = path;
    s.cacheSignature = sig;
    s.cacheValid = true;
    return ERROR_SUCCESS;
}

LONG Save(State& s)
{
    return WriteFileAtomically(HivePath(), s.hive.Serialize()) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

// Runs a change under the file lock on a fresh copy of the tree and writes the result.
LONG Modify(State& s, const std::function<LONG(Hive&)>& change)
{
    std::string home = LumenoHome();
    if (!EnsureFolder(home)) return ERROR_CANTWRITE;
    FileLock lock(home + "/registry.lock");
    if (!lock.Locked()) return ERROR_CANTWRITE;
    // Under the lock the file is read again whatever the cache says: a rewrite by another process
    // can leave the same inode, size and time, and a change made on a stale tree loses it.
    s.cacheValid = false;
    LONG result = Load(s);
    if (result == ERROR_SUCCESS) {
        result = change(s.hive);
        if (result == ERROR_SUCCESS) result = Save(s);
        // Whatever happened, the next call reads the file again.
        s.cacheValid = false;
    }
    return result;
}

HKEY NewHandle(State& s, OpenKey key)
{
    HKEY h = s.nextHandle++;
    if (s.nextHandle >= HKEY_CLASSES_ROOT) s.nextHandle = 0x100;
    while (s.handles.count(h)) h = s.nextHandle++;
    s.handles[h] = std::move(key);
    return h;
}

} // namespace

std::string HivePath() { return LumenoHome() + "/registry.hive"; }

long ModifyHive(const std::function<long(Hive&)>& change)
{
    State& s = Registry();
    std::lock_guard lock(s.mutex);
    return Modify(s, [&](Hive& hive) { return LONG(change(hive)); });
}

HKEY RootFromName(const std::string& name)
{
    static const struct {
        const char* longName;
        const char* shortName;
        HKEY key;
    } roots[] = {
        {"HKEY_CLASSES_ROOT", "HKCR", HKEY_CLASSES_ROOT},
        {"HKEY_CURRENT_USER", "HKCU", HKEY_CURRENT_USER},
        {"HKEY_LOCAL_MACHINE", "HKLM", HKEY_LOCAL_MACHINE},
        {"HKEY_USERS", "HKU", HKEY_USERS},
        {"HKEY_PERFORMANCE_DATA", nullptr, HKEY_PERFORMANCE_DATA},
        {"HKEY_CURRENT_CONFIG", "HKCC", HKEY_CURRENT_CONFIG},
        {"HKEY_DYN_DATA", nullptr, HKEY_DYN_DATA},
    };
    std::string folded = FoldName(name);
    for (const auto& r : roots)
        if (folded == r.longName || (r.shortName && folded == r.shortName)) return r.key;
    return 0;
}

std::string RootName(HKEY root)
{
    static const char* names[] = {"HKEY_CLASSES_ROOT",     "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE", "HKEY_USERS",
                                  "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"};
    return IsRoot(root) ? names[root - HKEY_CLASSES_ROOT] : "";
}

LONG RegOpenKeyEx(HKEY key, const std::string& subKey, DWORD options, REGSAM samDesired, HKEY* result)
{
    if (!result) return ERROR_INVALID_PARAMETER;
    State& s = Registry();
    std::lock_guard lock(s.mutex);
    OpenKey base;
    if (LONG r = Resolve(s, key, base)) return r;
    std::vector<std::string> parts;
    if (LONG r = SplitSubKey(subKey, parts)) return r;
    if (LONG r = Load(s)) return r;
    if (!s.hive.Find(base.root, base.path)) return ERROR_KEY_DELETED;
    std::vector<std::string> full = Join(base.path, parts);
    if (full.size() > Hive::MaxDepth) return ERROR_INVALID_PARAMETER;
    if (!s.hive.Find(base.root, full)) return ERROR_FILE_NOT_FOUND;
    *result = NewHandle(s, OpenKey{base.root, full, samDesired});
    return ERROR_SUCCESS;
}

LONG RegCreateKey(HKEY key, const std::string& subKey, HKEY* result)
{
    if (!result) return ERROR_INVALID_PARAMETER;
    State& s = Registry();
    std::lock_guard lock(s.mutex);
    OpenKey base;
    if (LONG r = Resolve(s, key, base)) return r;
    std::vector<std::string> parts;
    if (LONG r = SplitSubKey(subKey, parts)) return r;
    std::vector<std::string> full = Join(base.path, parts);
    if (full.size() > Hive::MaxDepth) return ERROR_INVALID_PARAMETER;
    if (LONG r = Load(s)) return r;
    if (!s.hive.Find(base.root, base.path)) return ERROR_KEY_DELETED;
    if (!s.hive.Find(base.root, full)) {
        if (!(base.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
        LONG r = Modify(s, [&](Hive& hive) {
            if (!hive.Find(base.root, base.path)) return ERROR_KEY_DELETED;
            hive.Create(base.root, full);
            return ERROR_SUCCESS;
        });
        if (r) return r;
    }
    *result = NewHandle(s, OpenKey{base.root, full, KEY_ALL_ACCESS});
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key)
{
    if (IsRoot(key)) return ERROR_SUCCESS;
    State& s = Registry();
    std::lock_guard lock(s.mutex);
    return s.handles.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueEx(HKEY key, const std::string& valueName, DWORD* /*reserved*/, DWORD* type, std::uint8_t* data,
                     DWORD* dataSize)
{
    if (data && !dataSize) return ERROR_INVALID_PARAMETER;
    State& s = Registry();
    std::lock_guard lock(s.mutex);
    OpenKey k;
    if (LONG r = Resolve(s, key, k)) return r;
    if (!(k.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    if (LONG r = Load(s)) return r;
    Hive::Key* node = s.hive.Find(k.root, k.path);
    if (!node) return ERROR_KEY_DELETED;
    Hive::Value* v = node->FindValue(valueName);
    if (!v) return ERROR_FILE_NOT_FOUND;
    if (type) *type = v->type;
    DWORD needed = DWORD(v->data.size());
    if (!dataSize) return ERROR_SUCCESS;
    if (!data) {
        *dataSize = needed;
        return ERROR_SUCCESS;
    }
    if (*dataSize < needed) {
        *dataSize = needed;
        return ERROR_MORE_DATA;
    }
    if (needed) std::memcpy(data, v->data.data(), needed);
    *dataSize = needed;
    return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY key, const std::string& valueName, DWORD* type, std::vector<std::uint8_t>& data)
{
    // Another process may change the value between the two reads: ask again with the new size.
    for (;;) {
        DWORD size = 0;
        if (LONG r = RegQueryValueEx(key, valueName, nullptr, type, nullptr, &size)) return r;
        data.assign(size, 0);
        LONG r = RegQueryValueEx(key, valueName, nullptr, type, data.data(), &size);
        if (r == ERROR_MORE_DATA) continue;
        if (r == ERROR_SUCCESS) data.resize(size);
        return r;
    }
}

LONG RegSetValueEx(HKEY key, const std::string& valueName, DWORD /*reserved*/, DWORD type, const std::uint8_t* data,
                   DWORD dataSize)
{
    if (!data && dataSize) return ERROR_INVALID_PARAMETER;
    State& s = Registry();
    std::lock_guard lock(s.mutex);
    OpenKey k;
    if (LONG r = Resolve(s, key, k)) return r;
    if (!(k.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    return Modify(s, [&](Hive& hive) {
        Hive::Key* node = hive.Find(k.root, k.path);
        if (!node) return ERROR_KEY_DELETED;
        node->SetValue(Hive::Value{valueName, type, std::vector<std::uint8_t>(data, data + dataSize)});
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteValue(HKEY key, const std::string& valueName)
{
    State& s = Registry();
    std::lock_guard lock(s.mutex);
    OpenKey k;
    if (LONG r = Resolve(s, key, k)) return r;
    if (!(k.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    return Modify(s, [&](Hive& hive) {
        Hive::Key* node = hive.Find(k.root, k.path);
        if (!node) return ERROR_KEY_DELETED;
        return node->RemoveValue(valueName) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

LONG RegDeleteKey(HKEY key, const std::string& subKey)
{
    State& s = Registry();
    std::lock_guard lock(s.mutex);
    OpenKey base;
    if (LONG r = Resolve(s, key, base)) return r;
    std::vector<std::string> parts;
    if (LONG r = SplitSubKey(subKey, parts)) return r;
    std::vector<std::string> full = Join(base.path, parts);
    if (full.size() > Hive::MaxDepth) return ERROR_INVALID_PARAMETER;
    if (full.empty()) return ERROR_ACCESS_DENIED;
    return Modify(s, [&](Hive& hive) {
        if (!hive.Find(base.root, base.path)) return ERROR_KEY_DELETED;
        Hive::Key* node = hive.Find(base.root, full);
        if (!node) return ERROR_FILE_NOT_FOUND;
        if (!node->subkeys.empty()) return ERROR_ACCESS_DENIED;
        hive.Remove(base.root, full);
        return ERROR_SUCCESS;
    });
}

LONG RegEnumKeyEx(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD* /*reserved*/, char* className,
                  DWORD* classLength, void* /*lastWriteTime*/)
{
    if (!name || !nameLength) return ERROR_INVALID_PARAMETER;
    State& s = Registry();
    std::lock_guard lock(s.mutex);
    OpenKey k;
    if (LONG r = Resolve(s, key, k)) return r;
    if (!(k.access & KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
    if (LONG r = Load(s)) return r;
    Hive::Key* node = s.hive.Find(k.root, k.path);
    if (!node) return ERROR_KEY_DELETED;
    if (index >= node->subkeys.size()) return ERROR_NO_MORE_ITEMS;
    auto it = node->subkeys.begin();
    std::advance(it, index);
    const std::string& found = it->second->name;
    if (found.size() + 1 > *nameLength) return ERROR_MORE_DATA;
    std::memcpy(name, found.c_str(), found.size() + 1);
    *nameLength = DWORD(found.size());
    if (className && classLength && *classLength > 0) className[0] = '\0';
    if (classLength) *classLength = 0;
    return ERROR_SUCCESS;
}

LONG RegEnumKeyEx(HKEY key, DWORD index, std::string& name)
{
    std::vector<char> buffer(512);
    for (;;) {
        DWORD length = DWORD(buffer.size());
        LONG r = RegEnumKeyEx(key, index, buffer.data(), &length);
        if (r == ERROR_MORE_DATA) {
            buffer.resize(buffer.size() * 4);
            continue;
        }
        if (r == ERROR_SUCCESS) name.assign(buffer.data(), length);
        return r;
    }
}

LONG RegEnumValue(HKEY key, DWORD index, std::string& valueName, DWORD* type, std::vector<std::uint8_t>& data)
{
    State& s = Registry();
    std::lock_guard lock(s.mutex);
    OpenKey k;
    if (LONG r = Resolve(s, key, k)) return r;
    if (!(k.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    if (LONG r = Load(s)) return r;
    Hive::Key* node = s.hive.Find(k.root, k.path);
    if (!node) return ERROR_KEY_DELETED;
    if (index >= node->values.size()) return ERROR_NO_MORE_ITEMS;
    const Hive::Value& v = node->values[index];
    valueName = v.name;
    if (type) *type = v.type;
    data = v.data;
    return ERROR_SUCCESS;
}

std::vector<std::uint8_t> StringData(const std::string& text)
{
    std::vector<std::uint8_t> data(text.begin(), text.end());
    data.push_back(0);
    return data;
}

std::string DataAsString(const std::vector<std::uint8_t>& data)
{
    std::string text(data.begin(), data.end());
    if (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

} // namespace winreg
