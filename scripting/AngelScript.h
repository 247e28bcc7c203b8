#pragma once

// The script engine's API, as the script layer includes it. The library is
// built with its symbols in the namespace AngelScript (AS_USE_NAMESPACE is set
// by the build for every user of the layer); the layer names them through the
// alias AS.

#ifndef AS_USE_NAMESPACE
#error "AS_USE_NAMESPACE must be defined (the script library lives in the namespace AngelScript)"
#endif

#include <angelscript.h>

namespace AS = AngelScript;

#include <type_traits>

namespace Scripting
{
// A method pointer as the engine takes it (asMETHOD without the macro).
template <class M> AS::asSFuncPtr MethodPointer(M _pMethod)
{
    static_assert(std::is_member_function_pointer_v<M>);
    return AS::asSMethodPtr<sizeof(M)>::Convert(_pMethod);
}

// A free function pointer as the engine takes it (asFUNCTION without the macro).
template <class F> AS::asSFuncPtr FunctionPointer(F _pFunction)
{
    static_assert(std::is_pointer_v<F> && std::is_function_v<std::remove_pointer_t<F>>);
    return AS::asFunctionPtr(_pFunction);
}
} // namespace Scripting
