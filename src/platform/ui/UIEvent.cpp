/*
 * Reads an event's data calls from JSON and runs them on their target objects. Reading checks each
 * entry's keys, target, component, operation and arg type, and throws a ValueError that begins
 * with the entry's index. Running finds the operation by name in each component's type info,
 * converts the value to the type it takes and calls it. Both treat SetActive without a component
 * as the object's own switch.
 */
#include "platform/ui/UIEvent.h"

#include "platform/core/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace tv::detail {
namespace {

// The component name must be registered, because the result of find is dereferenced at once;
// readPersistentCalls checks the name before it calls this.
bool hasOp(const GameObject& go, const PersistentCall& c) {
    for (const auto& comp : go.components()) {
        const TypeInfo& t = comp->typeInfo();
        if (!c.component.empty() && !t.isA(*TypeRegistry::find(c.component))) continue;
        if (t.findOp(c.op)) return true;
    }
    return false;
}

}  // namespace

void invokePersistent(const PersistentCall& call, const Value& dynamic) {
    GameObject* go = call.target.get();
    if (!go) return;
    // Handled before the components are searched. Only a bool acts here; a number or a string
    // leaves the object as it is.
    if (call.op == "SetActive" && call.component.empty()) {
        // The object's own switch, as the editor's events offer it.
        if (const bool* on = std::get_if<bool>(call.hasArg ? &call.arg : &dynamic)) go->SetActive(*on);
        return;
    }
    const TypeInfo* only = call.component.empty() ? nullptr : TypeRegistry::find(call.component);
    bool called = false;
    // Walk a snapshot: an operation may add components to the object.
    std::vector<Ref<Component>> comps;
    for (const auto& c : go->components()) comps.emplace_back(c.get());
    for (const Ref<Component>& ref : comps) {
        Component* c = ref.get();
        // An operation called earlier in this loop may have removed this component.
        if (!c || (only && !c->typeInfo().isA(*only))) continue;
        const OpInfo* op = c->typeInfo().findOp(call.op);
        if (!op) continue;
        Value arg;
        const Value& given = call.hasArg ? call.arg : dynamic;
        if (!convertArg(given, op->arg, arg)) {
            log::error("ui", "{}: {} cannot take {}", go->path(), call.op, describe(given));
            continue;
        }
        op->call(*c, arg);
        called = true;
    }
    if (!called) log::warn("ui", "{} has no operation {}", go->path(), call.op);
}

// The list is emptied first and grows entry by entry, so a throw at entry 2 leaves entries 0 and 1
// in it.
void readPersistentCalls(std::vector<PersistentCall>& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) throw ValueError("expected a list of {\"target\", \"op\", \"arg\"}");
    out.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& e = j[i];
        const std::string where = fmt::format("[{}]: ", i);
        if (!e.is_object()) throw ValueError(where + "expected {\"target\", \"op\", \"arg\"}");
        // Without this check a misspelt "arg" would go unnoticed and the call would pass the
        // event's own value.
        for (auto it = e.begin(); it != e.end(); ++it) {
            if (it.key() != "target" && it.key() != "op" && it.key() != "arg" && it.key() != "component") {
                throw ValueError(fmt::format("{}unknown key '{}'", where, it.key()));
            }
        }
        PersistentCall c;
        if (!e.contains("target")) throw ValueError(where + "a call needs a \"target\"");
        try {
            c.target = readObjectRef(e["target"], ctx);
        } catch (const ValueError& err) {
            throw ValueError(where + "target: " + err.what());
        }
        if (!c.target) throw ValueError(where + "a call needs a target object");
        if (!e.contains("op") || !e["op"].is_string())
            throw ValueError(where + "a call needs an \"op\" name");
        c.op = e["op"].get<std::string>();
        if (auto it = e.find("component"); it != e.end()) {
            if (!it->is_string() || !TypeRegistry::find(it->get<std::string>())) {
                throw ValueError(where + "unknown component " + it->dump());
            }
            c.component = it->get<std::string>();
        }
        if (auto it = e.find("arg"); it != e.end()) {
            // Set for a null arg too: the call then passes the empty value, not the event's own.
            c.hasArg = true;
            // is_number is also true for integers, so the integer test comes first: 3 is kept as
            // an int, 3.0 as a float.
            if (it->is_boolean())
                c.arg = it->get<bool>();
            else if (it->is_number_integer())
                c.arg = it->get<int>();
            else if (it->is_number())
                c.arg = it->get<float>();
            else if (it->is_string())
                c.arg = it->get<std::string>();
            else if (!it->is_null())
                throw ValueError(where + "an arg is a number, true/false or a string");
        }
        if (!(c.op == "SetActive" && c.component.empty()) && !hasOp(*c.target, c)) {
            throw ValueError(
                fmt::format("{}no component of '{}' has the operation '{}'", where, c.target->name(), c.op));
        }
        out.push_back(std::move(c));
    }
}

}  // namespace tv::detail
