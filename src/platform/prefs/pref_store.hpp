// The preference store: string keys holding 32-bit ints, floats or strings, kept in SQLite.
//
// Reads come from an in-memory copy of the table, so they cost a hash lookup. A write is
// visible at once and goes into a transaction that stays open until the end of the frame
// (EndFrame) or an explicit Save, so a crash loses at most the frame it happened in.
// Only a file proven bad (not a database, failed integrity check, a table of another shape,
// an empty file) is moved aside and replaced by a fresh store. A file that exists but cannot
// be read at start-up (locked, I/O error, disk full) is never moved nor written: the session
// runs from memory. A file that stops accepting writes mid-run leaves the store running from
// memory until it can be written again. Nothing here throws or aborts the game.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class PrefStore {
 public:
  // Opens (or creates) the store at `path`, creating its folder when missing.
  static std::unique_ptr<PrefStore> OpenFile(const std::string& path);
  // A store that lives as long as the object and never touches the disk.
  static std::unique_ptr<PrefStore> OpenMemory();

  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // A key holding a value of another type reads as the default.
  int32_t GetInt(const std::string& key, int32_t def = 0) const;
  float GetFloat(const std::string& key, float def = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& def = std::string()) const;

  // Setting a key replaces its value and its type.
  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Commits what was written and makes it durable on disk.
  void Save();
  // Save, then copies the write-ahead log into the file and empties it, so the saves live in
  // the store file itself (at level ends and at exit); a kill between frames otherwise leaves
  // them in the log.
  void Checkpoint();
  // Called once at the end of every frame: commits if the frame wrote anything.
  void EndFrame();

  // The file behind the store; empty for a memory store.
  const std::string& Path() const;
  // False while the file cannot be written and the preferences live in memory only.
  bool WritingToFile() const;

  struct Impl;

 private:
  explicit PrefStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
