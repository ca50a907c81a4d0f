#include "platform/com/ClassRegistry.h"
#include "platform/com/Registration.h"

#include "platform/com/ComErrors.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/LocalServer.h"
#include "platform/winreg/Registry.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <map>
#include <mutex>

namespace com {

namespace {

struct InProcessClass {
    long id;
    std::string progId; // folded
    std::string clsid;  // folded
    Factory factory;
};

struct ClassTable {
    std::recursive_mutex mutex;
    long nextId = 1;
    std::vector<InProcessClass> inProcess;
    std::map<std::string, Factory> loaded;   // folded class id -> factory of a loaded library
    std::map<std::string, void*> libraries;  // path -> handle; never closed, objects may outlive a release
    LocalServerActivator localServer = ActivateLocalServer; // over the session bus
};

ClassTable& Table()
{
    static ClassTable table;
    return table;
}

// The default value of HKEY_CLASSES_ROOT\<path>, or "" when missing.
std::string ClassesRootDefault(const std::string& path)
{
    using namespace winreg;
    HKEY key = 0;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    DWORD type = 0;
    std::vector<std::uint8_t> data;
    LONG r = RegQueryValueEx(key, "", &type, data);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
    return DataAsString(data);
}

bool SetDefault(const std::string& path, const std::string& text)
{
    using namespace winreg;
    HKEY key = 0;
    if (RegCreateKey(HKEY_CLASSES_ROOT, path, &key) != ERROR_SUCCESS) return false;
    auto data = StringData(text);
    LONG r = RegSetValueEx(key, "", 0, REG_SZ, data.data(), DWORD(data.size()));
    RegCloseKey(key);
    return r == ERROR_SUCCESS;
}

bool ValidProgId(const std::string& progId)
{
    return !progId.empty() && progId.find('\\') == std::string::npos && progId.front() != '{';
}

// Loads the library and calls its entry with the registrar; the caller holds the table's lock.
class CollectingRegistrar : public ClassRegistrar
{
public:
    void Register(const ClassInfo& info) override { classes.push_back(info); }
    std::vector<ClassInfo> classes;
};

bool CallEntry(const std::string& path, CollectingRegistrar& registrar, void** handleOut, std::string& message)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        message = "Não foi possível carregar a biblioteca " + path + ": " + (why ? why : "erro desconhecido");
        return false;
    }
    auto entry = reinterpret_cast<ComponentEntry>(dlsym(handle, ComponentEntryName));
    if (!entry) {
        message = "A biblioteca " + path + " não é um componente (falta " + ComponentEntryName + ").";
        dlclose(handle);
        return false;
    }
    entry(registrar);
    *handleOut = handle;
    return true;
}

Factory LoadedFactory(ClassTable& t, const std::string& foldedClsid)
{
    auto it = t.loaded.find(foldedClsid);
    return it == t.loaded.end() ? Factory() : it->second;
}

core::ObjectPtr Create(const Factory& factory)
{
    core::ObjectPtr object = factory();
    if (!object) RaiseComError(errCantCreateObject);
    return object;
}

} // namespace

bool IsClassId(const std::string& text)
{
    static const char pattern[] = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
    if (text.size() != sizeof pattern - 1) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (pattern[i] == 'x' ? !std::isxdigit(static_cast<unsigned char>(text[i])) : text[i] != pattern[i])
            return false;
    }
    return true;
}

long RegisterClass(ClassInfo info)
{
    ClassTable& t = Table();
    std::lock_guard lock(t.mutex);
    long id = t.nextId++;
    t.inProcess.push_back(InProcessClass{id, FoldAscii(info.progId), FoldAscii(info.clsid), std::move(info.factory)});
    return id;
}

void UnregisterClass(long id)
{
    ClassTable& t = Table();
    std::lock_guard lock(t.mutex);
    std::erase_if(t.inProcess, [id](const InProcessClass& c) { return c.id == id; });
}

ScopedClass::ScopedClass(std::string progId, Factory factory, std::string clsid)
    : id_(RegisterClass(ClassInfo{std::move(progId), std::move(clsid), std::move(factory)}))
{
}

ScopedClass::~ScopedClass() { UnregisterClass(id_); }

void SetLocalServerActivator(LocalServerActivator activator)
{
    ClassTable& t = Table();
    std::lock_guard lock(t.mutex);
    t.localServer = std::move(activator);
}

core::ObjectPtr CreateObject(const std::string& progId)
{
    ClassTable& t = Table();
    Factory factory;
    {
        std::lock_guard lock(t.mutex);
        std::string folded = FoldAscii(progId);
        for (auto it = t.inProcess.rbegin(); it != t.inProcess.rend(); ++it)
            if (it->progId == folded) {
                factory = it->factory;
                break;
            }
    }
    if (factory) return Create(factory);
    if (!ValidProgId(progId)) RaiseComError(errCantCreateObject, progId);
    std::string clsid = ClassesRootDefault(progId + "\\CLSID");
    if (clsid.empty()) RaiseComError(errCantCreateObject, progId);
    return CreateObjectByClsid(clsid);
}

core::ObjectPtr CreateObjectByClsid(const std::string& clsid)
{
    if (!IsClassId(clsid)) RaiseComError(errCantCreateObject, clsid);
    ClassTable& t = Table();
    std::string folded = FoldAscii(clsid);
    Factory factory;
    LocalServerActivator activator;
    std::string program;
    {
        std::lock_guard lock(t.mutex);
        for (auto it = t.inProcess.rbegin(); it != t.inProcess.rend() && !factory; ++it)
            if (it->clsid == folded) factory = it->factory;
        if (!factory) factory = LoadedFactory(t, folded);
        if (!factory) {
            std::string path = ClassesRootDefault("CLSID\\" + clsid + "\\InprocServer32");
            if (!path.empty() && !t.libraries.count(path)) {
                CollectingRegistrar registrar;
                void* handle = nullptr;
                std::string message;
                if (!CallEntry(path, registrar, &handle, message)) RaiseComError(errCantCreateObject, message);
                t.libraries[path] = handle;
                for (const auto& c : registrar.classes)
                    if (IsClassId(c.clsid) && c.factory) t.loaded[FoldAscii(c.clsid)] = c.factory;
                factory = LoadedFactory(t, folded);
            }
            if (!factory && path.empty()) {
                program = ClassesRootDefault("CLSID\\" + clsid + "\\LocalServer32");
                activator = t.localServer;
            }
        }
    }
    if (factory) return Create(factory);
    if (!program.empty() && activator) {
        core::ObjectPtr object = activator(clsid, program);
        if (object) return object;
    }
    RaiseComError(errCantCreateObject, clsid);
}

bool WriteClassKeys(const std::string& progId, const std::string& clsid, const std::string& server,
                    const std::string& path)
{
    if (!ValidProgId(progId) || !IsClassId(clsid)) return false;
    std::string clsidKey = "CLSID\\" + clsid;
    return SetDefault(progId, progId) && SetDefault(progId + "\\CLSID", clsid) && SetDefault(clsidKey, progId) &&
           SetDefault(clsidKey + "\\ProgID", progId) && SetDefault(clsidKey + "\\" + server, path);
}

namespace {
bool LoadForRegistration(const std::string& libraryPath, std::string& absolute, CollectingRegistrar& registrar,
                         std::string& message)
{
    char resolved[PATH_MAX];
    if (!realpath(libraryPath.c_str(), resolved)) {
        message = "A biblioteca " + libraryPath + " não existe.";
        return false;
    }
    absolute = resolved;
    void* handle = nullptr;
    if (!CallEntry(absolute, registrar, &handle, message)) return false;
    // Registering creates nothing and keeps nothing loaded: the library may be rebuilt.
    // Factories are dropped while their code is still loaded.
    for (auto& c : registrar.classes) c.factory = nullptr;
    dlclose(handle);
    return true;
}
} // namespace

bool RegisterServer(const std::string& libraryPath, std::string* message, std::vector<ClassInfo>* registered)
{
    std::string absolute, why;
    CollectingRegistrar registrar;
    bool ok = LoadForRegistration(libraryPath, absolute, registrar, why);
    if (ok && registrar.classes.empty()) {
        why = "A biblioteca " + absolute + " não declara nenhuma classe.";
        ok = false;
    }
    for (size_t i = 0; ok && i < registrar.classes.size(); ++i) {
        const ClassInfo& c = registrar.classes[i];
        if (!ValidProgId(c.progId) || !IsClassId(c.clsid)) {
            why = "Classe com identificação inválida: \"" + c.progId + "\" " + c.clsid;
            ok = false;
        } else if (!WriteClassKeys(c.progId, c.clsid, "InprocServer32", absolute)) {
            why = "Não foi possível gravar no registo: " + winreg::HivePath();
            ok = false;
        }
    }
    // A stamp that cannot be written only makes the next start register again.
    if (ok) RecordRegistration(absolute, "InprocServer32", registrar.classes);
    if (message) *message = why;
    if (ok && registered) *registered = registrar.classes;
    return ok;
}

bool UnregisterServer(const std::string& libraryPath, std::string* message)
{
    using namespace winreg;
    std::string absolute, why;
    CollectingRegistrar registrar;
    if (!LoadForRegistration(libraryPath, absolute, registrar, why)) {
        if (message) *message = why;
        return false;
    }
    for (const auto& c : registrar.classes) {
        if (!ValidProgId(c.progId) || !IsClassId(c.clsid)) continue;
        // Only what points at this library goes; a missing key is no error.
        std::string clsidKey = "CLSID\\" + c.clsid;
        if (ClassesRootDefault(clsidKey + "\\InprocServer32") != absolute) continue;
        for (const std::string& key : {clsidKey + "\\InprocServer32", clsidKey + "\\ProgID", clsidKey,
                                       c.progId + "\\CLSID", c.progId})
            RegDeleteKey(HKEY_CLASSES_ROOT, key);
    }
    if (message) message->clear();
    return true;
}

} // namespace com
