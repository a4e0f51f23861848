/*
 * Turns the JSON of one prefab or scene into detached objects owned by an AssetTree. A Builder
 * walks the nodes depth first: it creates or clones an object, applies the common keys, then adds
 * components, children and overrides. Most component fields are only queued during the walk and
 * are read once all objects exist, so a reference may name an object that comes later in the file.
 * Faults are raised as DataError with the file and the JSON pointer, and the unfinished tree is
 * destroyed with the Builder.
 */
#include "platform/assets/PrefabLoader.h"

#include "platform/assets/Assets.h"
#include "platform/core/JsonPointer.h"
#include "platform/core/ProjectSettings.h"

#include <algorithm>

namespace tv {
namespace {

using nlohmann::json;

// A closed list: a key that is not here is refused by node(), so a new key needs an entry here as
// well as code to read it. "_comment" is accepted and ignored.
const char* const kNodeKeys[] = {"name",  "tag",        "layer",    "active", "position",  "rotation",
                                 "scale", "components", "children", "prefab", "overrides", "_comment"};

// Good for one run: the finished tree is moved out and the queue is not emptied. It is also the
// LoadContext that field readers get, through which they look up objects of this file and other
// prefabs.
class Builder final : public LoadContext {
public:
    Builder(std::string file, bool scene) : file_(std::move(file)), scene_(scene) {}

    std::unique_ptr<AssetTree> run(const json& j) {
        try {
            return build(j);
        } catch (const json::exception& e) {
            // Every value is checked before it is read, so this is a fault of ours: still only this file's.
            fail("", std::string("unreadable value: ") + e.what());
        }
    }

    std::unique_ptr<AssetTree> build(const json& j) {
        tree_ = std::make_unique<AssetTree>();
        if (scene_) {
            if (!j.is_object()) fail("", "a scene is an object with \"objects\"");
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (it.key() != "objects" && it.key() != "_comment")
                    fail("/" + jsonPointerToken(it.key()), "unknown key");
            }
            auto objs = j.find("objects");
            if (objs == j.end() || !objs->is_array()) fail("/objects", "expected an array of objects");
            for (size_t i = 0; i < objs->size(); ++i) {
                tree_->roots.push_back(&node((*objs)[i], "/objects/" + std::to_string(i), nullptr));
            }
        } else {
            // A prefab file is itself one node, so its pointers start at the empty string, where
            // those of a scene start at "/objects/0".
            tree_->roots.push_back(&node(j, "", nullptr));
        }
        // Runs in queue order, so if a node sets a field in its components and again in its
        // overrides, the override is read last and stands.
        for (const Pending& p : pending_) applyField(p);
        return std::move(tree_);
    }

    // In a prefab the path starts below the root, whose own name is not part of it, and "" or "."
    // means the root. In a scene the first part names a root object: "/Canvas/Menu/Play" looks for
    // the root "Canvas" and then for "Menu/Play" under it.
    GameObject* findInFile(std::string_view path) override {
        while (!path.empty() && path.front() == '/') path.remove_prefix(1);
        if (!scene_) {
            GameObject* root = tree_->roots.empty() ? nullptr : tree_->roots.front();
            if (!root) return nullptr;
            return path.empty() || path == "." ? root : root->find(path);
        }
        const size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        const std::string_view rest =
            slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        for (GameObject* r : tree_->roots) {
            if (r->name() != first) continue;
            // Roots may share a name, so a root that lacks the rest of the path does not end the
            // search; the next one with that name is tried.
            if (GameObject* g = rest.empty() ? r : r->find(rest)) return g;
        }
        return nullptr;
    }

    GameObject* prefab(std::string_view resourcePath) override {
        // Strict, so a malformed prefab throws here instead of being logged and returned as null.
        // One that does not exist still gives null.
        return Assets::LoadPrefabStrict(resourcePath);
    }

private:
    // A field waiting to be read. The value points into the caller's JSON and the component sits
    // in an object of tree_, so both must stay in place until the loop at the end of build() is
    // done. The pointer is kept because the reader does not know where in the file it is.
    struct Pending {
        Component* component;
        const FieldInfo* field;
        const json* value;
        std::string pointer;
    };

    // The noreturn matters to get(), which has no return after its catch, and to callers that use
    // a pointer or iterator straight after a failed check.
    [[noreturn]] void fail(const std::string& pointer, const std::string& message) const {
        throw DataError(file_, pointer, message);
    }

    GameObject& make(std::string name, GameObject* parent) {
        tree_->objects.push_back(GameObject::createDetached(std::move(name), parent));
        // The vector holds unique_ptrs, so this reference stays valid when later objects make the
        // vector grow.
        return *tree_->objects.back();
    }

    // Turns the JSON library's own type error into a DataError that names the place and what was
    // expected there.
    template <class T>
    T get(const json& j, const std::string& pointer, const char* what) const {
        try {
            return j.get<T>();
        } catch (const json::exception&) {
            fail(pointer, std::string("expected ") + what);
        }
    }

    // Two numbers are enough: [4, 5] gives 4, 5, 0. The zero suits positions and rotations;
    // applyCommon replaces it for a scale.
    Vec3 vec3(const json& j, const std::string& pointer) const {
        if (!j.is_array() || (j.size() != 2 && j.size() != 3)) fail(pointer, "expected [x, y, z]");
        Vec3 v{0, 0, 0};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) fail(pointer + "/" + std::to_string(i), "expected a number");
            try {
                v[int(i)] = readFloat(j[i]);
            } catch (const ValueError& e) {
                fail(pointer + "/" + std::to_string(i), e.what());
            }
        }
        return v;
    }

    // Touches only what the node names, so an instance of a nested prefab keeps the prefab's own
    // value for each key left out.
    void applyCommon(GameObject& go, const json& j, const std::string& ptr) {
        if (auto it = j.find("name"); it != j.end())
            go.setName(get<std::string>(*it, ptr + "/name", "a string"));
        if (auto it = j.find("tag"); it != j.end()) {
            std::string tag = get<std::string>(*it, ptr + "/tag", "a string");
            const auto& tags = ProjectSettings::tags();
            // An empty tag list in the project settings turns this check off, and any tag is then
            // accepted.
            if (!tags.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end()) {
                fail(ptr + "/tag", "unknown tag '" + tag + "' (tags are listed in ProjectSettings.json)");
            }
            go.setTag(std::move(tag));
        }
        if (auto it = j.find("layer"); it != j.end()) {
            const std::string layer = get<std::string>(*it, ptr + "/layer", "a layer name");
            if (!go.setLayer(std::string_view(layer))) fail(ptr + "/layer", "unknown layer '" + layer + "'");
        }
        if (auto it = j.find("active"); it != j.end())
            go.SetActive(get<bool>(*it, ptr + "/active", "true or false"));
        if (auto it = j.find("position"); it != j.end())
            go.transform().setLocalPosition(vec3(*it, ptr + "/position"));
        if (auto it = j.find("rotation"); it != j.end()) {
            go.transform().setLocalEulerAngles(vec3(*it, ptr + "/rotation"));
        }
        if (auto it = j.find("scale"); it != j.end()) {
            Vec3 s = vec3(*it, ptr + "/scale");
            // vec3 left z at 0, which the check below would refuse, so [2, 3] becomes 2, 3, 1. A
            // written third number is kept, and a 0 there is an error.
            if (it->size() == 2) s.z = 1;
            // A zero scale cannot be undone by a child and makes the transform singular.
            for (int i = 0; i < 3; ++i) {
                if (s[i] == 0)
                    fail(ptr + "/scale/" + std::to_string(i), "a scale of 0 (use \"active\": false to hide)");
            }
            go.transform().setLocalScale(s);
        }
    }

    // Checks each key at once but leaves the reading of values for later. allowTypeKeys is true
    // for entries of a "components" list, where "type" names the component; in overrides the type
    // is the enclosing key, so "type" is looked up there like any other field.
    void queueFields(Component& c, const json& fields, const std::string& ptr, bool allowTypeKeys) {
        const TypeInfo& type = c.typeInfo();
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const std::string fptr = ptr + "/" + jsonPointerToken(it.key());
            if (allowTypeKeys && it.key() == "type") continue;
            // Set straight away rather than queued, as it is a plain flag that refers to no other
            // object. A component that is not a Behaviour has no such switch, so the key is an
            // error there.
            if (it.key() == "enabled") {
                auto* b = dynamic_cast<Behaviour*>(&c);
                if (!b) fail(fptr, type.name + " cannot be disabled");
                b->setEnabled(get<bool>(*it, fptr, "true or false"));
                continue;
            }
            if (it.key() == "_comment") continue;
            const FieldInfo* f = type.findField(it.key());
            if (!f) fail(fptr, "unknown field '" + it.key() + "' of " + type.name);
            pending_.push_back({&c, f, &*it, fptr});
        }
    }

    void applyField(const Pending& p) {
        try {
            // Passing this Builder lets the field resolve references against the tree, which is
            // complete by now.
            p.field->read(*p.component, *p.value, *this);
        } catch (const ValueError& e) {
            fail(p.pointer, e.what());
        }
    }

    void addComponents(GameObject& go, const json& list, const std::string& ptr) {
        if (!list.is_array()) fail(ptr, "expected an array of components");
        for (size_t i = 0; i < list.size(); ++i) {
            const json& cj = list[i];
            const std::string cptr = ptr + "/" + std::to_string(i);
            if (!cj.is_object()) fail(cptr, "expected a component object");
            auto t = cj.find("type");
            if (t == cj.end() || !t->is_string()) fail(cptr + "/type", "expected a component type name");
            const TypeInfo* type = TypeRegistry::find(t->get<std::string>());
            if (!type) fail(cptr + "/type", "unknown component type '" + t->get<std::string>() + "'");
            // A type can be registered without a create function; it can then be found by name but
            // not added from a file.
            if (!type->create) fail(cptr + "/type", "component type '" + type->name + "' cannot be created");
            Component& c = go.AddComponent(*type);
            queueFields(c, cj, cptr, true);
        }
    }

    void addChildren(GameObject& go, const json& list, const std::string& ptr) {
        if (!list.is_array()) fail(ptr, "expected an array of child objects");
        for (size_t i = 0; i < list.size(); ++i) node(list[i], ptr + "/" + std::to_string(i), &go);
    }

    // Each key is a path inside the instance, then a component type, then fields. As node() adds
    // children first, the paths can also reach children that this node has added to the instance.
    // A path or component that is not there is an error, so overrides cannot silently stop
    // applying when the prefab changes.
    void applyOverrides(GameObject& instance, const json& overrides, const std::string& ptr) {
        if (!overrides.is_object()) fail(ptr, "expected {\"Child/Path\": {\"Type\": {fields}}}");
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            const std::string optr = ptr + "/" + jsonPointerToken(it.key());
            GameObject* target = it.key().empty() ? &instance : instance.find(it.key());
            if (!target) fail(optr, "the prefab has no object '" + it.key() + "'");
            if (!it->is_object()) fail(optr, "expected {\"Type\": {fields}}");
            for (auto ct = it->begin(); ct != it->end(); ++ct) {
                const std::string cptr = optr + "/" + jsonPointerToken(ct.key());
                const TypeInfo* type = TypeRegistry::find(ct.key());
                Component* c = type ? target->GetComponent(*type) : nullptr;
                if (!c) fail(cptr, "'" + target->name() + "' has no component " + ct.key());
                if (!ct->is_object()) fail(cptr, "expected an object of field values");
                queueFields(*c, *ct, cptr, false);
            }
        }
    }

    GameObject& node(const json& j, const std::string& ptr, GameObject* parent) {
        if (!j.is_object()) fail(ptr, "expected an object");
        // Checked before anything is created, so a misspelt key is reported instead of being
        // ignored.
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (std::find(std::begin(kNodeKeys), std::end(kNodeKeys), it.key()) == std::end(kNodeKeys)) {
                fail(ptr + "/" + jsonPointerToken(it.key()), "unknown key '" + it.key() + "'");
            }
        }
        GameObject* go = nullptr;
        if (auto p = j.find("prefab"); p != j.end()) {
            const std::string path = get<std::string>(*p, ptr + "/prefab", "a resource path");
            GameObject* proto = nullptr;
            try {
                proto = Assets::LoadPrefabStrict(path);
            } catch (const DataError& e) {
                // The error is raised again for this file at its "prefab" key, with the inner
                // message kept, so a chain of nested prefabs can be followed from the outermost
                // file inwards.
                fail(ptr + "/prefab", std::string("in the nested prefab: ") + e.what());
            }
            if (!proto) fail(ptr + "/prefab", "no prefab '" + path + "'");
            CloneMap map;
            // The copies are made through make(), so this tree owns them, and the cached prototype
            // stays as it was for its other instances.
            go = &GameObject::cloneTree(*proto, parent, map,
                                        [this](std::string name, GameObject* par) -> GameObject& {
                                            return make(std::move(name), par);
                                        });
            // Uses the map that cloneTree was given, so it has to come after the cloning.
            GameObject::remapTree(*go, map);
        } else {
            go = &make(
                j.contains("name") ? get<std::string>(j["name"], ptr + "/name", "a string") : "GameObject",
                parent);
        }
        // For a cloned prefab this is where the instance gets its own name; for a new object it
        // sets the same name again.
        applyCommon(*go, j, ptr);
        if (auto it = j.find("components"); it != j.end()) addComponents(*go, *it, ptr + "/components");
        if (auto it = j.find("children"); it != j.end()) addChildren(*go, *it, ptr + "/children");
        if (auto it = j.find("overrides"); it != j.end()) {
            if (!j.contains("prefab")) fail(ptr + "/overrides", "overrides need a \"prefab\"");
            applyOverrides(*go, *it, ptr + "/overrides");
        }
        return *go;
    }

    std::string file_;
    bool scene_;
    std::unique_ptr<AssetTree> tree_;
    std::vector<Pending> pending_;
};

}  // namespace

std::unique_ptr<AssetTree> PrefabLoader::buildPrefab(const json& j, const std::string& file) {
    // Each call needs its own Builder, since the tree and the queue of one file must not mix with
    // those of another.
    return Builder(file, false).run(j);
}

std::unique_ptr<AssetTree> PrefabLoader::buildScene(const json& j, const std::string& file) {
    return Builder(file, true).run(j);
}

}  // namespace tv
