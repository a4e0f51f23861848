#pragma once
// Component types, their fields and their operations, registered by name.
// One mechanism serves prefab and scene data, messages by name, scheduled named steps and
// interface event bindings in data.
//
//   class HealthBarScript : public Behaviour {
//       TV_COMPONENT(HealthBarScript, Behaviour)
//   public:
//       int health = 100;
//       void Damage(int hitVal);
//   };
//   // in the .cpp, inside namespace tv:
//   TV_REFLECT(HealthBarScript) {
//       r.field("health", &HealthBarScript::health);
//       r.op("Damage", &HealthBarScript::Damage);
//   }
#include "platform/core/Object.h"
#include "platform/core/Types.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tv {

class Component;
class GameObject;
class Task;

// A data error names the file and the JSON pointer of the offending value.
class DataError : public std::runtime_error {
public:
    DataError(std::string file, std::string pointer, const std::string& message)
        : std::runtime_error(file + ": " + (pointer.empty() ? "/" : pointer) + ": " + message),
          file_(std::move(file)),
          pointer_(std::move(pointer)) {}
    const std::string& file() const { return file_; }
    const std::string& pointer() const { return pointer_; }

private:
    std::string file_;
    std::string pointer_;
};

// Thrown by field readers with just the problem; the loader adds the file and the pointer.
struct ValueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What field readers may ask of the file being loaded.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // An object of the same file by its path from the file's root ("Body/Gun"); null if absent.
    virtual GameObject* findInFile(std::string_view path) = 0;
    // The root of another prefab, loaded (once) as an asset; null if there is none at that path.
    virtual GameObject* prefab(std::string_view resourcePath) = 0;
};

// Maps objects of a source tree to their copies while a tree is cloned.
class CloneMap {
public:
    void add(const Object* from, Object* to) { map_[from] = to; }
    Object* find(const Object* from) const {
        auto it = map_.find(from);
        return it == map_.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
    std::function<void(Component&, const Component&)> copy;
    std::function<void(Component&, const CloneMap&)> remap;  // null for fields without references
};

enum class ArgKind { None, Int, Float, Bool, String, Object, FloatPair };

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Value&)> call;
};

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::function<Component*()> create;  // null for abstract types
    std::vector<FieldInfo> fields;       // own and inherited, base fields first
    std::unordered_map<std::string, OpInfo, StringHash, std::equal_to<>> ops;  // own and inherited

    const FieldInfo* findField(std::string_view fieldName) const;
    const OpInfo* findOp(std::string_view opName) const {
        auto it = ops.find(opName);
        return it == ops.end() ? nullptr : &it->second;
    }
    bool isA(const TypeInfo& other) const;
};

class TypeRegistry {
public:
    static const TypeInfo* find(std::string_view name);
    static std::vector<const TypeInfo*> all();
    static TypeInfo& add(std::unique_ptr<TypeInfo> info);
    // Whether some registered type has an operation of this name, so that a message by that
    // name can reach something (a name nothing has is a typo).
    static bool hasOperation(std::string_view opName);
    // A message the game sends by design while no type takes it yet (its receiver is still to
    // come); see MessageName.
    static void declareMessage(std::string_view opName);
    // hasOperation, or declared as a message.
    static bool isMessageName(std::string_view opName);
};

// Declares, at namespace scope in the sender's .cpp, a message name with no receiver type yet:
//   [[maybe_unused]] const MessageName zeroPoint{"ZeroPoint"};
struct MessageName {
    explicit MessageName(std::string_view opName) { TypeRegistry::declareMessage(opName); }
};

// Calls by operation name are checked, since a typo would otherwise only do nothing, silently.
// A bad name fails in debug and sanitizer builds; in release it is logged once and the call
// does nothing. `call` is what was called ("Invoke"), `owner` where the name was looked for.
void reportUnknownOperation(std::string_view call, std::string_view opName, std::string_view owner);
// For messages: fine when some type has the operation (or the name is declared), whether or not
// anything took it.
void checkMessageName(std::string_view opName);

// Converts a message argument to an operation's parameter; false if it cannot.
bool convertArg(const Value& in, ArgKind want, Value& out);
std::string describe(const Value& v);

// How a field type reads from JSON and follows clones. Specialised for engine and game types.
// The readers below are compiled once, in Reflection.cpp, so that a header declaring fields needs
// only the JSON forward declarations; a .cpp that reads JSON itself includes <nlohmann/json.hpp>.
template <class T, class Enable = void>
struct FieldTraits;

// A float read from data: a number within the float's range (ValueError otherwise: infinity or
// NaN in a position or a speed would reach the physics).
float readFloat(const nlohmann::json& j);
// Defined for every arithmetic type but bool; integers must fit the type.
template <class T>
void readNumber(T& v, const nlohmann::json& j);
int readEnumValue(const nlohmann::json& j);
// The element count of an array (ValueError if `j` is not one), and its elements.
size_t readArraySize(const nlohmann::json& j);
const nlohmann::json& arrayElement(const nlohmann::json& j, size_t i);
// An enum value in data by name (one of `names`, in the order of the numbers) or by number.
int readEnumName(const nlohmann::json& j, const char* const* names, size_t count);

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void read(T& v, const nlohmann::json& j, LoadContext&) { readNumber(v, j); }
};

template <>
struct FieldTraits<bool> {
    static void read(bool& v, const nlohmann::json& j, LoadContext&);
};

template <>
struct FieldTraits<std::string> {
    static void read(std::string& v, const nlohmann::json& j, LoadContext&);
};

template <>
struct FieldTraits<Vec2> {
    static void read(Vec2& v, const nlohmann::json& j, LoadContext&);
};
template <>
struct FieldTraits<Vec3> {
    static void read(Vec3& v, const nlohmann::json& j, LoadContext&);
};
template <>
struct FieldTraits<Color> {
    // [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    static void read(Color& v, const nlohmann::json& j, LoadContext&);
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(E& v, const nlohmann::json& j, LoadContext&) { v = static_cast<E>(readEnumValue(j)); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void read(std::vector<T>& v, const nlohmann::json& j, LoadContext& ctx) {
        const size_t n = readArraySize(j);
        v.assign(n, T{});
        for (size_t i = 0; i < n; ++i) {
            try {
                FieldTraits<T>::read(v[i], arrayElement(j, i), ctx);
            } catch (const ValueError& e) {
                throw ValueError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
    static constexpr bool hasRefs = requires(T & t, const CloneMap& m) { FieldTraits<T>::remap(t, m); };
    static void remap(std::vector<T>& v, const CloneMap& m) requires hasRefs {
        for (T& e : v) FieldTraits<T>::remap(e, m);
    }
};

// Object references in data: {"ref": "Path/From/Root"} for an object of the same file,
// {"asset": "Prefabs/..."} for a prefab, or null.
GameObject* readObjectRef(const nlohmann::json& j, LoadContext& ctx);
Component* findComponentOfType(GameObject& go, const TypeInfo& type);

template <>
struct FieldTraits<Ref<GameObject>> {
    static void read(Ref<GameObject>& v, const nlohmann::json& j, LoadContext& ctx);
    static void remap(Ref<GameObject>& v, const CloneMap& m);
};

template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static void read(Ref<C>& v, const nlohmann::json& j, LoadContext& ctx) {
        GameObject* go = readObjectRef(j, ctx);
        if (!go) {
            v = nullptr;
            return;
        }
        Component* c = findComponentOfType(*go, C::staticType());
        if (!c) throw ValueError("the referenced object has no " + C::staticType().name);
        v = static_cast<C*>(c);
    }
    static void remap(Ref<C>& v, const CloneMap& m) {
        if (Object* to = m.find(v.get())) v = static_cast<C*>(to);
    }
};

template <class T>
class Reflector {
public:
    explicit Reflector(TypeInfo& info) : info_(info) {}

    template <class M>
    Reflector& field(const char* name, M T::*member) {
        return field(name, member, [](const M&) -> const char* { return nullptr; });
    }
    // A field whose value read from data must pass `check`: null when it is fine, else the problem
    // ("must be above 0").
    template <class M, class Check>
    Reflector& field(const char* name, M T::*member, Check check) {
        FieldInfo f;
        f.name = name;
        f.read = [member, check](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            M value = static_cast<T&>(c).*member;
            FieldTraits<M>::read(value, j, ctx);
            if (const char* problem = check(std::as_const(value))) throw ValueError(problem);
            static_cast<T&>(c).*member = std::move(value);
        };
        f.copy = [member](Component& dst, const Component& src) {
            static_cast<T&>(dst).*member = static_cast<const T&>(src).*member;
        };
        if constexpr (requires(M & m, const CloneMap& map) { FieldTraits<M>::remap(m, map); }) {
            f.remap = [member](Component& c, const CloneMap& map) {
                FieldTraits<M>::remap(static_cast<T&>(c).*member, map);
            };
        }
        addField(std::move(f));
        return *this;
    }

    Reflector& op(const char* name, void (T::*fn)()) {
        return addOp(name, ArgKind::None, [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); });
    }
    Reflector& op(const char* name, void (T::*fn)(int)) {
        return addOp(name, ArgKind::Int,
                     [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(std::get<int>(v)); });
    }
    Reflector& op(const char* name, void (T::*fn)(float)) {
        return addOp(name, ArgKind::Float,
                     [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(std::get<float>(v)); });
    }
    Reflector& op(const char* name, void (T::*fn)(bool)) {
        return addOp(name, ArgKind::Bool,
                     [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(std::get<bool>(v)); });
    }
    Reflector& op(const char* name, void (T::*fn)(const std::string&)) {
        return addOp(name, ArgKind::String, [fn](Component& c, const Value& v) {
            (static_cast<T&>(c).*fn)(std::get<std::string>(v));
        });
    }
    Reflector& op(const char* name, void (T::*fn)(std::string)) {
        return addOp(name, ArgKind::String, [fn](Component& c, const Value& v) {
            (static_cast<T&>(c).*fn)(std::get<std::string>(v));
        });
    }
    Reflector& op(const char* name, void (T::*fn)(GameObject*)) {
        return addOp(name, ArgKind::Object, [fn](Component& c, const Value& v) {
            (static_cast<T&>(c).*fn)(std::get<GameObject*>(v));
        });
    }
    // Two floats travel as one Vec2 argument: SendMessage("CameraResize", Vec2{5.1f, 8.5f}).
    Reflector& op(const char* name, void (T::*fn)(float, float)) {
        return addOp(name, ArgKind::FloatPair, [fn](Component& c, const Value& v) {
            const Vec2 pair = std::get<Vec2>(v);
            (static_cast<T&>(c).*fn)(pair.x, pair.y);
        });
    }
    // An operation that is a timed sequence: calling it by name starts it on its behaviour.
    Reflector& op(const char* name, Task (T::*fn)());

private:
    void addField(FieldInfo f);
    Reflector& addOp(const char* name, ArgKind kind, std::function<void(Component&, const Value&)> call) {
        info_.ops[name] = OpInfo{name, kind, std::move(call)};
        return *this;
    }
    TypeInfo& info_;
};

template <class T>
void Reflector<T>::addField(FieldInfo f) {
    for (auto& existing : info_.fields) {
        if (existing.name == f.name) {
            existing = std::move(f);  // a derived type redeclares a base field
            return;
        }
    }
    info_.fields.push_back(std::move(f));
}

template <class T>
const TypeInfo& registerType(const char* name, void (*reflect)(Reflector<T>&)) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    if constexpr (!std::is_same_v<typename T::Super, void>) {
        const TypeInfo& base = T::Super::staticType();
        info->base = &base;
        info->fields = base.fields;
        info->ops = base.ops;
    }
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info->create = [] { return static_cast<Component*>(new T()); };
    }
    Reflector<T> r(*info);
    if (reflect) reflect(r);
    return TypeRegistry::add(std::move(info));
}

}  // namespace tv

#define TV_COMPONENT(Class, Base)                     \
public:                                               \
    using Super = Base;                               \
    static const ::tv::TypeInfo& staticType();        \
    const ::tv::TypeInfo& typeInfo() const override { \
        return staticType();                          \
    }                                                 \
                                                      \
private:

// Defines the type's registration; the body that follows fills the Reflector `r`.
#define TV_REFLECT(Class)                                                                           \
    static void tv_reflect_##Class(::tv::Reflector<Class>& r);                                      \
    const ::tv::TypeInfo& Class::staticType() {                                                     \
        static const ::tv::TypeInfo& info = ::tv::registerType<Class>(#Class, &tv_reflect_##Class); \
        return info;                                                                                \
    }                                                                                               \
    [[maybe_unused]] static const ::tv::TypeInfo& tv_registered_##Class = Class::staticType();      \
    static void tv_reflect_##Class([[maybe_unused]] ::tv::Reflector<Class>& r)
