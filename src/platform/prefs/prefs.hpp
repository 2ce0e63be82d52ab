// The preference store as the game sees it: free functions over the current store.
#pragma once

#include <cstdint>
#include <string>

#include "platform/prefs/pref_store.hpp"

namespace engine::Prefs {

// Makes `store` the current one (not owned). Null goes back to the process-wide memory store
// that serves every call made before a store is set.
void Use(PrefStore* store);
PrefStore& Current();

int32_t GetInt(const std::string& key, int32_t def = 0);
float GetFloat(const std::string& key, float def = 0.0f);
std::string GetString(const std::string& key, const std::string& def = std::string());
void SetInt(const std::string& key, int32_t value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
void Save();
// Save, and the write-ahead log folded into the store file: at level ends and at exit.
void Checkpoint();
// The frame loop's end-of-frame commit.
void EndFrame();

}  // namespace engine::Prefs
