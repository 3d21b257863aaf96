#include "platform/StoredSettings.h"

#include <sqlite3.h>

#include <chrono>
#include <system_error>

#include "platform/Files.h"
#include "platform/Log.h"

namespace lumo {

// ---- in memory --------------------------------------------------------------

bool MemoryStoredSettings::HasKey(const std::string& key) const { return m_entries.count(key) != 0; }

std::optional<std::string> MemoryStoredSettings::GetText(const std::string& key) const {
    auto it = m_entries.find(key);
    if (it == m_entries.end()) return std::nullopt;
    return it->second;
}

void MemoryStoredSettings::SetText(const std::string& key, const std::string& value) { m_entries[key] = value; }

void MemoryStoredSettings::DeleteKey(const std::string& key) { m_entries.erase(key); }

void MemoryStoredSettings::DeleteAll() { m_entries.clear(); }

bool MemoryStoredSettings::Save() {
    ++m_nSaveCount;
    return true;
}

std::vector<std::string> MemoryStoredSettings::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(m_entries.size());
    for (const auto& [key, value] : m_entries) keys.push_back(key);
    return keys;
}

// ---- SQLite file ------------------------------------------------------------

namespace {

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_rc == SQLITE_OK; }
    sqlite3_stmt* get() const { return m_stmt; }
    void Bind(int index, const std::string& text) {
        sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    int Step() { return sqlite3_step(m_stmt); }
    void Reset() {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = SQLITE_ERROR;
};

std::string ColumnText(sqlite3_stmt* stmt, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, col))) : std::string();
}

}  // namespace

std::optional<std::filesystem::path> StoredSettings::KeepCopy(const std::string&) { return std::nullopt; }

namespace {

bool IsLocked(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

SqliteStoredSettings::SqliteStoredSettings(std::filesystem::path file, Access access,
                                           std::chrono::milliseconds busyWait)
    : m_file(std::move(file)), m_access(access), m_busyWait(busyWait) {
    OpenOrStartAgain();
}

void SqliteStoredSettings::OpenOrStartAgain() {
    const std::string name = m_file.string();
    // Only the game's own access logs; the tools report problem() themselves.
    auto giveUp = [&](std::string problem, const char* then) {
        m_problem = std::move(problem);
        if (m_access == Access::ReadWrite) Log::Error("stored settings: " + m_problem + then);
    };
    constexpr const char* kInMemory = "; this run's progress will not be saved";
    constexpr const char* kLeftAlone = "; it is left alone and this run's progress will not be saved";
    if (m_file.empty()) return giveUp("no store file was named", kInMemory);

    // SQLite would block for ever reading a FIFO; a missing file is created
    // (except for reading).
    std::error_code ec;
    const bool present = std::filesystem::exists(std::filesystem::symlink_status(m_file, ec));
    if (present || m_access == Access::ReadOnly) {
        const std::string why = NotARegularFile(m_file);
        if (!why.empty()) {
            if (m_access == Access::ReadOnly) return giveUp(name + " cannot be read (" + why + ")", "");
            return giveUp(name + " " + why + ", not a store", kLeftAlone);
        }
    }

    int rc = Open();
    if (rc == SQLITE_OK) rc = ReadAll();
    std::string reason;
    if (rc == SQLITE_OK && m_access != Access::ReadOnly) {
        // A damaged page may still read but fails the first save that
        // touches it, so the game checks the whole file once at the start.
        reason = Damage();
        if (reason.empty()) return;
        rc = SQLITE_CORRUPT;
    } else if (rc == SQLITE_OK) {
        return;
    } else {
        reason = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
    }
    Close();
    if (m_access == Access::ReadOnly) return giveUp(name + " cannot be read (" + reason + ")", "");
    if (IsLocked(rc)) return giveUp(name + " is locked by another program", kLeftAlone);
    if (!std::filesystem::exists(m_file, ec)) return giveUp("cannot create " + name + " (" + reason + ")", kInMemory);
    if (m_access == Access::Edit) return giveUp(name + " cannot be used as a store (" + reason + ")", "");

    SetAsideAndStartAgain(reason);
}

// A store the game cannot read and write would lose every game from now on:
// it is kept aside and a new one is started. False (logged) when that fails;
// the progress is then kept in memory only.
bool SqliteStoredSettings::SetAsideAndStartAgain(const std::string& reason) {
    const std::string name = m_file.string();
    Close();
    std::error_code ec;
    const std::filesystem::path aside = AsideName("broken");
    std::filesystem::rename(m_file, aside, ec);
    if (ec) {
        m_problem = name + " cannot be used (" + reason + ") and could not be moved aside (" + ec.message() + ")";
        Log::Error("stored settings: " + m_problem + "; this run's progress will not be saved");
        return false;
    }
    m_problem = name + " was unreadable or unwritable (" + reason + "); kept it as " + aside.string() +
                " and started a new store";
    Log::Error("stored settings: " + m_problem);
    int rc = Open();
    if (rc == SQLITE_OK) rc = ReadAll();
    if (rc != SQLITE_OK) {
        const std::string again = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        Close();
        m_problem = "cannot create " + name + " (" + again + ")";
        Log::Error("stored settings: " + m_problem + "; this run's progress will not be saved");
        return false;
    }
    return true;
}

// What SQLite's integrity check finds wrong with the open file (the quick
// check misses rows that their key index lost); empty when nothing.
std::string SqliteStoredSettings::Damage() {
    Statement check(m_db, "PRAGMA integrity_check(1)");
    if (!check.ok()) return sqlite3_errmsg(m_db);
    const int rc = check.Step();
    if (rc != SQLITE_ROW) return sqlite3_errmsg(m_db);
    const std::string result = ColumnText(check.get(), 0);
    return result == "ok" ? std::string() : "the file is damaged: " + result;
}

SqliteStoredSettings::~SqliteStoredSettings() { Close(); }

std::filesystem::path SqliteStoredSettings::AsideName(const std::string& tag) const {
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
    std::filesystem::path aside = m_file;
    aside += "." + tag + "-" + std::to_string(stamp);
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
        aside = m_file;
        aside += "." + tag + "-" + std::to_string(stamp) + "-" + std::to_string(n);
    }
    return aside;
}

int SqliteStoredSettings::Open() {
    std::error_code ec;
    // Reading opens the file for writing too (never creating it), so that
    // SQLite can roll back a save a crash cut short; this access itself
    // writes nothing. A file it may not write is opened read-only.
    int flags = SQLITE_OPEN_READWRITE;
    if (m_access != Access::ReadOnly) {
        if (m_file.has_parent_path()) std::filesystem::create_directories(m_file.parent_path(), ec);
        flags |= SQLITE_OPEN_CREATE;
    }
    // An absolute name, so that a file called ":memory:" is a file.
    const std::string name = std::filesystem::absolute(m_file, ec).string();
    if (ec) return SQLITE_CANTOPEN;
    int rc = sqlite3_open_v2(name.c_str(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK && m_access == Access::ReadOnly && std::filesystem::exists(m_file, ec)) {
        Close();
        rc = sqlite3_open_v2(name.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    }
    if (rc != SQLITE_OK) return rc;
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, static_cast<int>(m_busyWait.count()));
    if (m_access == Access::ReadOnly) return SQLITE_OK;
    const char* setup =
        "PRAGMA synchronous=FULL;"
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
        "COMMIT;";
    // On failure the caller closes the connection, which ends a transaction
    // left open (a ROLLBACK here would replace the error message).
    rc = sqlite3_exec(m_db, setup, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? ProbeWrite() : rc;
}

// SQLite opens a file it may not write, or one of a newer format, for
// reading only, and says so only at the first change. One change of the
// header, rolled back, proves that saves will work (the folder takes the
// journal too); the file itself is not written.
int SqliteStoredSettings::ProbeWrite() {
    int version = 0;
    {
        Statement read(m_db, "PRAGMA user_version");
        if (!read.ok()) return sqlite3_errcode(m_db);
        const int rc = read.Step();
        if (rc != SQLITE_ROW) return rc;
        version = sqlite3_column_int(read.get(), 0);
    }
    const std::string probe = "BEGIN IMMEDIATE; PRAGMA user_version = " + std::to_string(version) + "; ROLLBACK;";
    return sqlite3_exec(m_db, probe.c_str(), nullptr, nullptr, nullptr);
}

int SqliteStoredSettings::ReadAll() {
    m_entries.clear();
    if (m_access == Access::ReadOnly) {
        // A database without the table (a store created but never saved) is
        // an empty store; anything else that fails is reported.
        Statement exists(m_db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'settings'");
        if (!exists.ok()) return sqlite3_errcode(m_db);
        const int rc = exists.Step();
        if (rc == SQLITE_DONE) return SQLITE_OK;
        if (rc != SQLITE_ROW) return rc;
    }
    Statement select(m_db, "SELECT key, value FROM settings");
    if (!select.ok()) return sqlite3_errcode(m_db);
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW) m_entries[ColumnText(select.get(), 0)] = ColumnText(select.get(), 1);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void SqliteStoredSettings::Close() {
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

// The copy a note in the store names, when the note is a file name this
// store gives its copies ("<file>.<tag>-<time>" or "...-<time>-<n>") and that
// copy is still a regular file in the store's folder. A note is never
// followed as a path: a damaged store could name any file.
std::optional<std::filesystem::path> SqliteStoredSettings::RecordedCopy(const std::string& recorded,
                                                                       const std::string& tag) const {
    const std::string prefix = m_file.filename().string() + "." + tag + "-";
    bool wellFormed = recorded.size() > prefix.size() && recorded.compare(0, prefix.size(), prefix) == 0;
    if (wellFormed) {
        const std::string stamp = recorded.substr(prefix.size());
        bool dash = false, digit = false;
        for (char c : stamp) {
            if (c >= '0' && c <= '9') {
                digit = true;
            } else if (c == '-' && digit && !dash) {
                dash = true;
                digit = false;
            } else {
                wellFormed = false;
                break;
            }
        }
        wellFormed = wellFormed && digit;
    }
    if (!wellFormed) {
        Log::Error("stored settings: the note of a kept copy in " + m_file.string() +
                   " names no copy of this store; it is ignored");
        return std::nullopt;
    }
    const std::filesystem::path copy = m_file.parent_path() / recorded;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(copy, ec))) return std::nullopt;
    return copy;
}

std::optional<std::filesystem::path> SqliteStoredSettings::KeepCopy(const std::string& tag) {
    if (!m_db || m_access == Access::ReadOnly) return std::nullopt;
    std::error_code ec;
    {
        // The table of copies is made only when the first copy is kept, so
        // that the copy is the file exactly as it was found.
        Statement earlier(m_db, "SELECT file FROM kept_copies ORDER BY rowid DESC LIMIT 1");
        if (earlier.ok() && earlier.Step() == SQLITE_ROW) {
            if (auto copy = RecordedCopy(ColumnText(earlier.get(), 0), tag)) return copy;
        }
    }
    const std::filesystem::path copy = AsideName(tag);
    std::filesystem::copy_file(m_file, copy, ec);
    if (ec) {
        Log::Error("stored settings: could not keep a copy of " + m_file.string() + " (" + ec.message() + ")");
        return std::nullopt;
    }
    bool noted = sqlite3_exec(m_db, "CREATE TABLE IF NOT EXISTS kept_copies(file TEXT NOT NULL)", nullptr, nullptr,
                              nullptr) == SQLITE_OK;
    if (noted) {
        Statement record(m_db, "INSERT INTO kept_copies(file) VALUES(?1)");
        noted = record.ok();
        if (noted) {
            record.Bind(1, copy.filename().string());
            noted = record.Step() == SQLITE_DONE;
        }
    }
    if (!noted)
        Log::Error("stored settings: could not note the copy " + copy.string() + " in the store: " +
                   sqlite3_errmsg(m_db));
    return copy;
}

void SqliteStoredSettings::SetText(const std::string& key, const std::string& value) {
    MemoryStoredSettings::SetText(key, value);
    m_pending[key] = value;
}

void SqliteStoredSettings::DeleteKey(const std::string& key) {
    MemoryStoredSettings::DeleteKey(key);
    m_pending[key] = std::nullopt;
}

void SqliteStoredSettings::DeleteAll() {
    MemoryStoredSettings::DeleteAll();
    m_pending.clear();
    m_clearAll = true;
}

bool SqliteStoredSettings::Save() {
    ++m_nSaveCount;
    if (m_access == Access::ReadOnly) return false;
    if (!m_db) return false;  // said once, when the file was given up
    if (!m_clearAll && m_pending.empty()) return true;
    std::string damage;
    if (WritePending(damage)) return true;
    if (!damage.empty() && m_access == Access::ReadWrite && !m_recovering) return SaveIntoANewStore(damage);
    return false;
}

// One transaction of every pending change. On failure it is rolled back and
// reported; `damage` then holds SQLite's message when the file is damaged.
bool SqliteStoredSettings::WritePending(std::string& damage) {
    auto fail = [&](const char* what) {
        const int code = sqlite3_errcode(m_db) & 0xff;
        const std::string reason = sqlite3_errmsg(m_db);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) damage = reason;
        m_saveFailure.Report("stored settings: cannot save " + m_file.string() + " (" + what + "): " + reason);
        return false;
    };
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("begin");
    // A full reset also forgets the copies kept of unreadable entries.
    if (m_clearAll && sqlite3_exec(m_db, "DELETE FROM settings; DROP TABLE IF EXISTS kept_copies", nullptr, nullptr,
                                   nullptr) != SQLITE_OK)
        return fail("delete all");
    {
        Statement upsert(m_db, "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                               "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        Statement remove(m_db, "DELETE FROM settings WHERE key = ?1");
        if (!upsert.ok() || !remove.ok()) return fail("prepare");
        for (const auto& [key, value] : m_pending) {
            Statement& stmt = value ? upsert : remove;
            stmt.Bind(1, key);
            if (value) stmt.Bind(2, *value);
            if (stmt.Step() != SQLITE_DONE) return fail("write");
            stmt.Reset();
        }
    }
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("commit");
    m_pending.clear();
    m_clearAll = false;
    m_saveFailure.Clear("stored settings: " + m_file.string() + " is written again");
    return true;
}

// The file went bad under a running game (a damaged page the start-up check
// did not reach, or a change by another program): everything the game holds
// goes into a new store and the damaged file is kept aside.
bool SqliteStoredSettings::SaveIntoANewStore(const std::string& reason) {
    const std::map<std::string, std::string> entries = m_entries;
    if (!SetAsideAndStartAgain(reason)) {
        m_entries = entries;
        return false;
    }
    m_entries = entries;
    m_pending.clear();
    for (const auto& [key, value] : m_entries) m_pending[key] = value;
    m_clearAll = false;
    m_recovering = true;
    const bool saved = Save();
    m_recovering = false;
    return saved;
}

}  // namespace lumo
