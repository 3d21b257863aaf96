#include "platform/StoredSettings.h"

#include <sqlite3.h>

#include <chrono>
#include <system_error>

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

SqliteStoredSettings::SqliteStoredSettings(std::filesystem::path file) : m_file(std::move(file)) {
    if (Open() && ReadAll()) return;

    Close();
    std::error_code ec;
    if (!std::filesystem::exists(m_file, ec)) {
        Log::Error("stored settings: cannot open " + m_file.string() + "; progress is kept in memory only");
        return;
    }
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch()).count();
    std::filesystem::path aside = m_file;
    aside += ".broken-" + std::to_string(stamp);
    std::filesystem::rename(m_file, aside, ec);
    if (ec) {
        Log::Error("stored settings: " + m_file.string() + " is unreadable and could not be moved aside (" +
                   ec.message() + "); progress is kept in memory only");
        return;
    }
    Log::Error("stored settings: " + m_file.string() + " was unreadable; kept it as " + aside.string() +
               " and started a new store");
    if (!Open() || !ReadAll()) {
        Close();
        Log::Error("stored settings: cannot create " + m_file.string() + "; progress is kept in memory only");
    }
}

SqliteStoredSettings::~SqliteStoredSettings() { Close(); }

bool SqliteStoredSettings::Open() {
    std::error_code ec;
    if (m_file.has_parent_path()) std::filesystem::create_directories(m_file.parent_path(), ec);
    if (sqlite3_open_v2(m_file.string().c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        return false;
    }
    sqlite3_busy_timeout(m_db, 2000);
    const char* setup =
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);";
    return sqlite3_exec(m_db, setup, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteStoredSettings::ReadAll() {
    Statement select(m_db, "SELECT key, value FROM settings");
    if (!select.ok()) return false;
    m_entries.clear();
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW) m_entries[ColumnText(select.get(), 0)] = ColumnText(select.get(), 1);
    return rc == SQLITE_DONE;
}

void SqliteStoredSettings::Close() {
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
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
    if (!m_db) return false;
    if (!m_clearAll && m_pending.empty()) return true;

    auto fail = [this](const char* what) {
        Log::Error(std::string("stored settings: save failed (") + what + "): " + sqlite3_errmsg(m_db));
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("begin");
    if (m_clearAll && sqlite3_exec(m_db, "DELETE FROM settings", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("delete all");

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
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("commit");
    m_pending.clear();
    m_clearAll = false;
    return true;
}

}  // namespace lumo
