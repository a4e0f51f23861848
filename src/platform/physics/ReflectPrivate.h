#pragma once
// Registers a component type whose reflected fields are private members: the class declares
//   static void reflect(Reflector<Class>& r);
// and the .cpp opens its body with TV_REFLECT_PRIVATE(Class) { r.field(...); }.
// Physics components keep their fields private so that run-time changes go through setters
// that reach the simulated body.
#include "platform/core/Reflection.h"

#define TV_REFLECT_PRIVATE(Class)                                                               \
    const ::tv::TypeInfo& Class::staticType() {                                                 \
        static const ::tv::TypeInfo& info = ::tv::registerType<Class>(#Class, &Class::reflect); \
        return info;                                                                            \
    }                                                                                           \
    [[maybe_unused]] static const ::tv::TypeInfo& tv_registered_##Class = Class::staticType();  \
    void Class::reflect([[maybe_unused]] ::tv::Reflector<Class>& r)
