#pragma once
// Text resources by resource path ("Maps/12", "Data/Quest"). A path names a
// file under a resource folder, with or without one of the extensions
// ".txt", ".csv" or ".json". Folders are searched in order, so an overlay
// folder placed first replaces single resources of the game's own folder.
// The first entry found serves, whatever it is: an overlay entry that is a
// folder, a FIFO or a dangling link makes the resource unreadable (and says
// so in the log) instead of letting the game's copy through unnoticed. Only
// regular files are read, so a FIFO never blocks.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace lumo {

class TextResources {
public:
    virtual ~TextResources() = default;
    // The text of the resource, or nothing when there is none or it cannot
    // be read.
    virtual std::optional<std::string> Read(const std::string& path) const = 0;
    // Why the entry that serves a resource cannot be read ("/mods/Maps/5.txt:
    // is a FIFO"); empty when it reads or nothing serves the path.
    virtual std::string Unreadable(const std::string& /*path*/) const { return {}; }
    // The resource's file as messages name it: the path with the extension of
    // the entry that serves it ("Data/Quest.csv"); the path itself when
    // nothing serves it or the resources are not files.
    virtual std::string FileName(const std::string& path) const { return path; }
    // Resource paths directly inside a folder ("Maps" gives "Maps/1", ...),
    // sorted, each listed once; also those whose entry cannot be read, so a
    // check can report them.
    virtual std::vector<std::string> List(const std::string& folder) const = 0;
    // The file behind a resource path with one of `extensions` (".ogg",
    // ".wav"; tried in order, then the path itself when it already ends in
    // one of them), searching the folders in order; nothing when there is
    // none, when the path leaves its folder ("..", absolute) or when the
    // resources are not files.
    virtual std::optional<std::filesystem::path> LocateFile(const std::string& /*path*/,
                                                            const std::vector<std::string>& /*extensions*/) const {
        return std::nullopt;
    }
};

class FolderTextResources : public TextResources {
public:
    explicit FolderTextResources(std::vector<std::filesystem::path> roots);

    std::optional<std::string> Read(const std::string& path) const override;
    std::string Unreadable(const std::string& path) const override;
    std::string FileName(const std::string& path) const override;
    std::vector<std::string> List(const std::string& folder) const override;
    // The entry a resource path resolves to (it may be no regular file).
    std::optional<std::filesystem::path> Locate(const std::string& path) const;
    std::optional<std::filesystem::path> LocateFile(const std::string& path,
                                                    const std::vector<std::string>& extensions) const override;

    const std::vector<std::filesystem::path>& roots() const { return m_roots; }

private:
    struct S_Entry {
        std::filesystem::path root;
        std::string name;  // under the root: "Maps/12.txt"
    };
    std::optional<S_Entry> Find(const std::string& path) const;
    std::optional<std::string> ReadEntry(const std::string& path, std::string& why) const;

    std::vector<std::filesystem::path> m_roots;
};

// Resources held in memory; for tests.
class MemoryTextResources : public TextResources {
public:
    void Set(const std::string& path, std::string text);
    void Remove(const std::string& path);

    std::optional<std::string> Read(const std::string& path) const override;
    std::vector<std::string> List(const std::string& folder) const override;

private:
    std::vector<std::pair<std::string, std::string>> m_items;
};

}  // namespace lumo
