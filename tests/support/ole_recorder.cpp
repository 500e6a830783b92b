/*
 * Records calls made through the automation layer, for tests. The constructor registers a factory
 * under the ProgID, and the factory makes RecordingObjects that all share one State. That State
 * holds the member-name table, the call log and the number of the call that should fail. Each
 * Invoke appends a line to the log. Unless the call is a property put, it returns a new
 * RecordingObject named after the member, so a chained call is logged against the object that
 * returned it.
 */
#include "tests/support/ole_recorder.h"

#include <algorithm>
#include <charconv>

// Shared by the server and every object it spawns: a member id is an index into memberNames, so an
// id means the same name on every object.
struct RecordingServer::State {
  AnsiString progId;
  std::vector<std::string> memberNames;
  std::vector<std::string> calls;
  int failAt = 0;
};

namespace {

class RecordingObject : public OleObject {
 public:
  RecordingObject(std::shared_ptr<RecordingServer::State> state, std::string name)
      : state_(std::move(state)), name_(std::move(name)) {}

  // Ids are handed out on first sight and never reused: the third distinct name asked for gets id
  // 2, and asking again returns 2.
  int MemberId(const AnsiString& name) const override {
    auto& names = state_->memberNames;
    const auto known = std::find(names.begin(), names.end(), name);
    if (known != names.end()) return static_cast<int>(known - names.begin());
    names.push_back(name);
    return static_cast<int>(names.size()) - 1;
  }

  // The line is logged before the failure check, so the failing call still shows in Calls. failAt
  // counts over the shared log, so with failAt 3 the third call made by any object throws.
  Variant Invoke(int memberId, InvokeKind kind, const std::vector<Variant>& args) override {
    const std::string& member = state_->memberNames.at(static_cast<std::size_t>(memberId));
    // Looked up by the kind's underlying value: 0 gives get, 1 put, 2 call.
    static const char* const kKinds[] = {"get", "put", "call"};
    std::string line = name_ + "." + member + " " + kKinds[static_cast<int>(kind)];
    // The first argument follows a space and the others follow commas, giving for example
    // `"a.xls", -4143`.
    for (std::size_t i = 0; i < args.size(); ++i) line += (i == 0 ? " " : ", ") + Describe(args[i]);
    state_->calls.push_back(line);
    if (static_cast<int>(state_->calls.size()) == state_->failAt) throw EOleError("Call failed: " + line);
    if (kind == InvokeKind::PropertyPut) return {};
    if (member == "Quit") RevokeActiveObject(state_->progId, this);
    return std::make_shared<RecordingObject>(state_, member);
  }

  const std::string& Name() const { return name_; }

 private:
  // Doubles use to_chars' shortest form. An object shows its recorded name when this server made
  // it, and "object" otherwise.
  static std::string Describe(const Variant& value) {
    switch (value.Kind()) {
      case VariantKind::Empty:
        return "empty";
      case VariantKind::Boolean:
        return value.AsBoolean() ? "true" : "false";
      case VariantKind::Integer:
        return IntToStr(value.AsInteger());
      case VariantKind::Double: {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, value.AsDouble()).ptr;
        return std::string(text, end);
      }
      case VariantKind::String:
        return "\"" + value.AsString() + "\"";
      case VariantKind::Object: {
        const auto* recorded = dynamic_cast<const RecordingObject*>(value.AsObject().get());
        return recorded != nullptr ? recorded->Name() : "object";
      }
    }
    return "?";
  }

  std::shared_ptr<RecordingServer::State> state_;
  std::string name_;
};

}  // namespace

// The factory captures the shared state rather than the server, so each instance it makes logs
// into the same place.
RecordingServer::RecordingServer(const AnsiString& progId) : state_(std::make_shared<State>()) {
  state_->progId = progId;
  RegisterOleServer(progId, [state = state_]() -> std::shared_ptr<OleObject> {
    auto instance = std::make_shared<RecordingObject>(state, state->progId);
    RegisterActiveObject(state->progId, instance);
    return instance;
  });
}

const std::vector<std::string>& RecordingServer::Calls() const { return state_->calls; }

void RecordingServer::FailAtCall(int call) { state_->failAt = call; }
