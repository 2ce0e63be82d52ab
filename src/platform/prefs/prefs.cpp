// Routes the free preference functions to the store the application installed.
#include "platform/prefs/prefs.hpp"

#include <memory>

namespace engine::Prefs {
namespace {

// Every wrapper below goes through this pointer, so the application must call Use(nullptr) or
// install another store before it destroys the current one.
PrefStore* current = nullptr;

// Built by the first call that finds no store installed, then kept until the process exits. Values
// written here are not carried over when Use installs a store.
PrefStore& Fallback() {
  static const std::unique_ptr<PrefStore> store = PrefStore::OpenMemory();
  return *store;
}

}  // namespace

// Swaps the pointer and nothing else: the outgoing store is not saved here.
void Use(PrefStore* store) { current = store; }
PrefStore& Current() { return current ? *current : Fallback(); }

int32_t GetInt(const std::string& key, int32_t def) { return Current().GetInt(key, def); }
float GetFloat(const std::string& key, float def) { return Current().GetFloat(key, def); }
std::string GetString(const std::string& key, const std::string& def) {
  return Current().GetString(key, def);
}
void SetInt(const std::string& key, int32_t value) { Current().SetInt(key, value); }
void SetFloat(const std::string& key, float value) { Current().SetFloat(key, value); }
void SetString(const std::string& key, const std::string& value) {
  Current().SetString(key, value);
}
bool HasKey(const std::string& key) { return Current().HasKey(key); }
void DeleteKey(const std::string& key) { Current().DeleteKey(key); }
void DeleteAll() { Current().DeleteAll(); }
void Save() { Current().Save(); }
void Checkpoint() { Current().Checkpoint(); }
void EndFrame() { Current().EndFrame(); }

}  // namespace engine::Prefs
