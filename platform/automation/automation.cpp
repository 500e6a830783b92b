/*
 * Keeps two process-wide registries keyed by ProgID: the factories that make new server instances,
 * and the instance currently registered as running. Variant's accessors check the kind held, and a
 * call on a Variant looks its member up with MemberId, then calls Invoke with that id. The
 * spreadsheet server is registered from the start, and its factory registers each new application
 * as running.
 */
#include "platform/automation/automation.h"

#include <map>

#include "platform/automation/spreadsheet_server.h"

namespace {

template <typename T>
const T& Held(const auto& value) {
  // get_if matches the alternative exactly, so an Integer is not read as a Double; any other kind
  // raises "Type mismatch".
  if (const T* held = std::get_if<T>(&value)) return *held;
  throw EOleError("Type mismatch");
}

// The servers installed: what the class registry of the system would name.
std::map<AnsiString, OleServerFactory>& Servers() {
  // A function-local static built on first use, so the registry exists before any
  // RegisterOleServer call reaches it.
  static std::map<AnsiString, OleServerFactory> servers{{kSpreadsheetProgId, CreateSpreadsheetApplication}};
  return servers;
}

std::map<AnsiString, std::shared_ptr<OleObject>>& RunningObjects() {
  static std::map<AnsiString, std::shared_ptr<OleObject>> running;
  return running;
}

}  // namespace

bool Variant::AsBoolean() const { return Held<bool>(value_); }
std::int32_t Variant::AsInteger() const { return Held<std::int32_t>(value_); }
double Variant::AsDouble() const { return Held<double>(value_); }
const AnsiString& Variant::AsString() const { return Held<AnsiString>(value_); }
const std::shared_ptr<OleObject>& Variant::AsObject() const { return Held<std::shared_ptr<OleObject>>(value_); }

Variant Variant::Invoke(const AnsiString& name, InvokeKind kind, const std::vector<Variant>& args) const {
  const auto* object = std::get_if<std::shared_ptr<OleObject>>(&value_);
  // An empty Variant, one of another kind, and one holding a null pointer all raise the error.
  if (object == nullptr || *object == nullptr) throw EOleError("Variant does not hold an automation object: " + name);
  const int id = (*object)->MemberId(name);
  if (id < 0) throw EOleError("Unknown name: " + name);
  return (*object)->Invoke(id, kind, args);
}

void RegisterOleServer(const AnsiString& progId, OleServerFactory create) { Servers()[progId] = std::move(create); }

Variant CreateOleObject(const AnsiString& progId) {
  const auto server = Servers().find(progId);
  if (server == Servers().end()) throw EOleError("Invalid class string: " + progId);
  return server->second();
}

void RegisterActiveObject(const AnsiString& progId, std::shared_ptr<OleObject> object) {
  RunningObjects()[progId] = std::move(object);
}

void RevokeActiveObject(const AnsiString& progId, const OleObject* object) {
  const auto running = RunningObjects().find(progId);
  // Erases only when the same object is registered, so quitting an older instance keeps a newer
  // one's registration.
  if (running != RunningObjects().end() && running->second.get() == object) RunningObjects().erase(running);
}

Variant GetActiveOleObject(const AnsiString& progId) {
  const auto running = RunningObjects().find(progId);
  if (running == RunningObjects().end()) throw EOleError("Operation unavailable: no running " + progId);
  // The caller shares ownership; the registry keeps its own reference.
  return running->second;
}
