#pragma once

// Engine::CScriptArgument: one argument of a call into a program (CProgram::Call).
// The script layer builds them and gives the kind bits their meaning; the
// engine only reads the fields and tests the bits.

#include <cstdint>

namespace Engine
{
namespace ScriptArgument
{
enum Type : uint32_t
{
    Float = 0x001,
    Int8 = 0x002,
    Int16 = 0x004,
    Int32 = 0x008,
    Int64 = 0x010,
    Bool = 0x020,
    Object = 0x040,
    Arithmetic = 0x080,
    Class = 0x100,
    Pointer = 0x200,
    Reference = 0x400,
    Unsigned = 0x800
};
}

class CScriptArgument
{
public:
    uint32_t GetKind() const { return m_uKind; }
    uint32_t GetSize() const { return m_uSize; }
    void* GetValue() const { return m_pValue; }
    void* GetPointer() const { return m_pPointer; }

    bool IsArithmetic() const { return (m_uKind & ScriptArgument::Arithmetic) != 0; }
    bool IsClass() const { return (m_uKind & ScriptArgument::Class) != 0; }
    bool IsPointer() const { return (m_uKind & ScriptArgument::Pointer) != 0; }
    bool IsReference() const { return (m_uKind & ScriptArgument::Reference) != 0; }

    // Bits of ScriptArgument::Type.
    uint32_t m_uKind = 0;
    // Size of the value in bytes.
    uint32_t m_uSize = 0;
    // Address of the caller's value.
    void* m_pValue = nullptr;
    // The pointer itself, for a pointer argument.
    void* m_pPointer = nullptr;
};
} // namespace Engine
