// The context's registrations and the injector's per-class field cache.
#include "harvest/core/injection.hpp"

#include <algorithm>

namespace Injection {
namespace {

constexpr std::size_t kRootCapacity = 100;

// The map is a function-local static, built on first use, so a registration made during static
// initialisation already finds it constructed.
std::unordered_map<TypeKey, TableBuilder>& ClassTables() {
  static std::unordered_map<TypeKey, TableBuilder> tables;
  return tables;
}

}  // namespace

MissingRegistration::MissingRegistration(TypeKey type)
    : std::out_of_range("Injection: nothing is registered under " + Game::Core::FullName(type)) {}

// The first table stored for a type stays, because emplace ignores a key already present.
void Classes::Add(TypeKey type, TableBuilder table) { ClassTables().emplace(type, table); }

TableBuilder Classes::Find(TypeKey type) {
  const auto& tables = ClassTables();
  const auto it = tables.find(type);
  return it == tables.end() ? nullptr : it->second;
}

Context::Context() {
  _objectsMap.reserve(kRootCapacity);
  Install(*this);
}

Context::Context(const Context& parent)
    : IDisposable(), _objectsMap(parent._objectsMap), _order(parent._order) {
  // The copied entry under Context still points at the parent; this overwrites it in place, so
  // injected Context fields receive the child.
  Install(*this);
}

void Context::Require(const void* object) {
  if (object == nullptr) throw std::invalid_argument("Injection: cannot install none");
}

// A replaced key keeps its old place: putting A, B, then A again leaves the order A, B, with no
// duplicate for Remove to miss.
void Context::Put(TypeKey key, Registration registration) {
  auto [it, added] = _objectsMap.insert_or_assign(key, std::move(registration));
  if (added) _order.push_back(key);
}

void Context::Remove(TypeKey key) {
  if (_objectsMap.erase(key) == 0) return;
  _order.erase(std::find(_order.begin(), _order.end(), key));
}

void* Context::Get(TypeKey type) const {
  const auto it = _objectsMap.find(type);
  if (it == _objectsMap.end()) throw MissingRegistration(type);
  return it->second.object;
}

// Fields are looked up in the context the injector was built with, so a child needs its own
// Injector installed before its registrations are used.
void Context::ApplyInstall() {
  Injector& injector = Get<Injector>();
  for (std::size_t i = 0; i < _order.size(); ++i) {
    const Registration& r = _objectsMap.at(_order[i]);
    injector.InjectInstance(r.instance, r.cls, r.table);
  }
}

void Context::Dispose() {
  // Disposing may reach back into this context, so walk a snapshot that also keeps shared
  // objects alive until every one of them has been disposed.
  std::vector<Registration> snapshot;
  snapshot.reserve(_order.size());
  for (const TypeKey& key : _order) snapshot.push_back(_objectsMap.at(key));
  for (const Registration& r : snapshot) {
    // The constructor registers the context in itself, so without the second test Dispose() would
    // call itself endlessly.
    if (r.disposable != nullptr && r.disposable != this) r.disposable->Dispose();
  }
  _objectsMap.clear();
  _order.clear();
}

void Injector::InjectInstance(void* instance, TypeKey cls, TableBuilder known) {
  auto it = _fieldsMap.find(cls);
  if (it == _fieldsMap.end()) {
    // A null `known` means the caller's static type was not the run-time class, leaving only
    // tables registered earlier.
    TableBuilder table = known != nullptr ? known : Classes::Find(cls);
    if (table == nullptr) {
      throw std::logic_error("Injection: the class " + Game::Core::FullName(cls) +
                             " was only ever seen through a base, so its fields are unknown;"
                             " register it with Injection::Classes::Register");
    }
    it = _fieldsMap.emplace(cls, table()).first;
  }
  // `instance` must address the whole object, since each setter casts it straight to `cls`.
  for (const FieldInfo& field : it->second) field.set(instance, _context->Get(field.type));
}

}  // namespace Injection
