// Late-bound automation: servers found by ProgID, objects whose members are
// looked up by name and then called, and values of a small variant type.
// Everything here runs on the main thread.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "platform/vcl/sysutils.h"

// The automation error: an unknown ProgID, no running instance to attach to,
// a member that an object does not know, wrong arguments or a failing call.
class EOleError : public Exception {
  using Exception::Exception;
};

enum class InvokeKind { PropertyGet, PropertyPut, Method };
enum class VariantKind { Empty, Boolean, Integer, Double, String, Object };

class OleObject;

// A value handed to a member or returned by it. Calling a member on a value
// that holds no object raises EOleError.
class Variant {
 public:
  Variant() = default;
  Variant(bool value) : value_(value) {}
  Variant(std::int32_t value) : value_(value) {}
  Variant(double value) : value_(value) {}
  Variant(const char* value) : value_(AnsiString(value)) {}
  Variant(AnsiString value) : value_(std::move(value)) {}
  template <std::derived_from<OleObject> T>
  Variant(std::shared_ptr<T> value) : value_(std::shared_ptr<OleObject>(std::move(value))) {}

  VariantKind Kind() const { return static_cast<VariantKind>(value_.index()); }
  // Each raises EOleError "Type mismatch" when the value is of another kind.
  bool AsBoolean() const;
  std::int32_t AsInteger() const;
  double AsDouble() const;
  const AnsiString& AsString() const;
  const std::shared_ptr<OleObject>& AsObject() const;

  template <typename... Args>
  Variant OlePropertyGet(const AnsiString& name, const Args&... args) const {
    return Invoke(name, InvokeKind::PropertyGet, {Variant(args)...});
  }
  // The last argument is the value put; any before it are the property's.
  template <typename... Args>
  void OlePropertySet(const AnsiString& name, const Args&... args) const {
    Invoke(name, InvokeKind::PropertyPut, {Variant(args)...});
  }
  template <typename... Args>
  Variant OleFunction(const AnsiString& name, const Args&... args) const {
    return Invoke(name, InvokeKind::Method, {Variant(args)...});
  }

  friend bool operator==(const Variant&, const Variant&) = default;

 private:
  // Looks the member up by name on the object held, then calls it.
  Variant Invoke(const AnsiString& name, InvokeKind kind, const std::vector<Variant>& args) const;

  std::variant<std::monostate, bool, std::int32_t, double, AnsiString, std::shared_ptr<OleObject>> value_;
};

// An automation object, as a server implements it.
class OleObject {
 public:
  virtual ~OleObject() = default;
  // The id of the member of that name, or -1 when the object has none.
  virtual int MemberId(const AnsiString& name) const = 0;
  // Calls the member as `kind`; a put's value is the last argument. Raises
  // EOleError when the member cannot be called so or the call fails.
  virtual Variant Invoke(int memberId, InvokeKind kind, const std::vector<Variant>& args) = 0;
};

using OleServerFactory = std::function<std::shared_ptr<OleObject>()>;

// Makes `progId` name the server whose new instances `create` makes, in place
// of any server registered for it before. "Excel.Application" names the
// spreadsheet server (spreadsheet_server.h) from the start.
void RegisterOleServer(const AnsiString& progId, OleServerFactory create);

// A new instance of the server that `progId` names. Raises EOleError for a
// ProgID that names none.
Variant CreateOleObject(const AnsiString& progId);

// Makes `object` the running instance registered for `progId`, in place of
// any registered before; a server does this for the instances it starts.
void RegisterActiveObject(const AnsiString& progId, std::shared_ptr<OleObject> object);
// Ends the registration of `object` for `progId`; a registration of another
// object stays.
void RevokeActiveObject(const AnsiString& progId, const OleObject* object);

// The running instance registered for `progId`. Raises EOleError when none
// is registered.
Variant GetActiveOleObject(const AnsiString& progId);
