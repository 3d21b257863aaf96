/*
 * Finds resources by trying each root folder in order and, inside a root, each extension in order.
 * Read, Unreadable, FileName and Locate all resolve through Find, so they agree on which entry
 * serves a path; LocateFile searches on its own with the caller's extensions. List walks the same
 * roots and returns paths without extensions, in the form Read takes. No lookup is remembered, so
 * files changed on disk are seen by the next call. The in-memory variant is a plain list of path
 * and text pairs that matches paths exactly.
 */
#include "platform/TextResources.h"

#include <algorithm>
#include <array>
#include <set>

#include "platform/Log.h"

namespace lumo {
namespace {

// The order ranks entries within one root: for "Data/Quest", Quest.txt wins over Quest.csv. The
// empty last item lets a path that already has its extension match as written.
constexpr std::array<const char*, 4> kExtensions = {".txt", ".csv", ".json", ""};

// Resource paths are relative and stay inside their folder.
bool IsSafeResourcePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    // Compares whole path components, so "a..b" passes, while "a/../b" is refused even though it
    // would end up inside the folder.
    for (const auto& part : std::filesystem::path(path)) {
        if (part == "..") return false;
    }
    return true;
}

// The size test is strict, so a file named just ".txt" does not count as having an extension.
bool HasTextExtension(const std::string& name) {
    for (const char* ext : kExtensions) {
        const std::string_view e(ext);
        if (!e.empty() && name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) return true;
    }
    return false;
}

// Whether an entry under a resource folder stands for a resource: anything
// that is there (a link counts even when it leads nowhere), except a folder
// without a text extension, which holds resources instead.
bool IsResourceEntry(const std::filesystem::path& file) {
    std::error_code ec;
    // Looks at the link itself, so a dangling link still exists here; the directory test below
    // follows the link, and a target that is missing is no directory.
    const auto link = std::filesystem::symlink_status(file, ec);
    if (ec || !std::filesystem::exists(link)) return false;
    if (!std::filesystem::is_directory(std::filesystem::status(file, ec))) return true;
    return HasTextExtension(file.filename().string());
}

// Takes off one extension at most: "Quest.csv.txt" becomes "Quest.csv".
std::string StripExtension(const std::string& name) {
    for (const char* ext : kExtensions) {
        std::string e(ext);
        if (!e.empty() && name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0)
            return name.substr(0, name.size() - e.size());
    }
    return name;
}

}  // namespace

FolderTextResources::FolderTextResources(std::vector<std::filesystem::path> roots) : m_roots(std::move(roots)) {}

std::optional<FolderTextResources::S_Entry> FolderTextResources::Find(const std::string& path) const {
    if (!IsSafeResourcePath(path)) return std::nullopt;
    // Roots are the outer loop, so Quest.json in the first root beats Quest.txt in the second.
    for (const auto& root : m_roots) {
        for (const char* ext : kExtensions) {
            std::string name = path + ext;
            if (IsResourceEntry(root / name)) return S_Entry{root, std::move(name)};
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> FolderTextResources::Locate(const std::string& path) const {
    auto entry = Find(path);
    if (!entry) return std::nullopt;
    return entry->root / entry->name;
}

std::optional<std::filesystem::path> FolderTextResources::LocateFile(const std::string& path,
                                                                     const std::vector<std::string>& extensions) const {
    if (!IsSafeResourcePath(path)) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& ext : extensions) names.push_back(path + ext);
    // With ".ogg" and ".wav", "Sfx/a.ogg" is tried as "Sfx/a.ogg.ogg", "Sfx/a.ogg.wav" and then
    // "Sfx/a.ogg".
    for (const auto& ext : extensions) {
        if (!ext.empty() && path.size() > ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0)
            names.push_back(path);  // already named with its extension
    }
    for (const auto& root : m_roots) {
        for (const auto& name : names) {
            std::filesystem::path file = root / name;
            std::error_code ec;
            // Unlike Find, a folder or dangling link in an earlier root is passed over here, and a
            // later root may still serve the file.
            if (std::filesystem::is_regular_file(file, ec)) return file;
        }
    }
    return std::nullopt;
}

std::optional<std::string> FolderTextResources::ReadEntry(const std::string& path, std::string& why) const {
    auto file = Locate(path);
    // `why` stays untouched when nothing serves the path, which lets Read stay silent about an
    // absent resource and log only an unreadable one.
    if (!file) return std::nullopt;
    return ReadTextFile(*file, &why);
}

std::optional<std::string> FolderTextResources::Read(const std::string& path) const {
    std::string why;
    auto text = ReadEntry(path, why);
    if (!text && !why.empty()) Log::Error("resource " + path + " cannot be read: " + why);
    return text;
}

std::string FolderTextResources::Unreadable(const std::string& path) const {
    std::string why;
    ReadEntry(path, why);
    return why;
}

std::string FolderTextResources::FileName(const std::string& path) const {
    auto entry = Find(path);
    return entry ? entry->name : path;
}

std::vector<std::string> FolderTextResources::List(const std::string& folder) const {
    // The set both sorts and merges names, so a resource found in two roots, or as Quest.txt and
    // Quest.csv, is listed once.
    std::set<std::string> names;
    if (!IsSafeResourcePath(folder)) return {};
    for (const auto& root : m_roots) {
        std::error_code ec;
        // A root without this folder sets `ec`, which ends the loop at once and moves on to the
        // next root.
        for (std::filesystem::directory_iterator it(root / folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (!IsResourceEntry(it->path())) continue;
            names.insert(folder + "/" + StripExtension(it->path().filename().string()));
        }
    }
    return {names.begin(), names.end()};
}

void MemoryTextResources::Set(const std::string& path, std::string text) {
    // Removing first keeps one item per path; Read returns the first match, so an older item left
    // in place would hide the new text.
    Remove(path);
    m_items.emplace_back(path, std::move(text));
}

void MemoryTextResources::Remove(const std::string& path) {
    std::erase_if(m_items, [&](const auto& item) { return item.first == path; });
}

std::optional<std::string> MemoryTextResources::Read(const std::string& path) const {
    for (const auto& [name, text] : m_items) {
        if (name == path) return text;
    }
    return std::nullopt;
}

std::vector<std::string> MemoryTextResources::List(const std::string& folder) const {
    std::vector<std::string> names;
    const std::string prefix = folder + "/";
    for (const auto& [name, text] : m_items) {
        // Keeps direct children only: for "Maps", "Maps/1" passes and "Maps/a/1" does not.
        if (name.rfind(prefix, 0) == 0 && name.find('/', prefix.size()) == std::string::npos) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace lumo
