/*
 * Backs the registrar templates with their non-template parts: the string constants, the engine
 * lookup and the report of a wrongly bound method. Each constant is a separate heap CString, held
 * by the engine from GetStringConstant until ReleaseStringConstant deletes it.
 */
#include "scripting/ScriptTypeRegistrar.h"

#include "scripting/AngelScriptCompiler.h"

#include "foundation/Assert.h"

#include <cstring>

namespace Scripting
{
namespace
{
class CStringFactory : public AS::asIStringFactory
{
public:
    const void* GetStringConstant(const char* _pData, AS::asUINT _uLength) override
    {
        // Bounded by _uLength, so the data needs no terminator: "ab\0cd" with length 5 gives "ab".
        return new Base::CString(_pData, strnlen(_pData, _uLength));
    }

    int ReleaseStringConstant(const void* _pString) override
    {
        if (!_pString)
            return AS::asERROR;
        delete static_cast<const Base::CString*>(_pString);
        return AS::asSUCCESS;
    }

    int GetRawStringData(const void* _pString, char* _pData, AS::asUINT* _pLength) const override
    {
        if (!_pString)
            return AS::asERROR;
        const Base::CString& strText = *static_cast<const Base::CString*>(_pString);
        // Either output may be null: a caller can ask for the length first, then pass a buffer of
        // that size. No terminator is written.
        if (_pLength)
            *_pLength = AS::asUINT(strText.size());
        if (_pData)
            std::memcpy(_pData, strText.data(), strText.size());
        return AS::asSUCCESS;
    }
};
} // namespace

AS::asIStringFactory& GetStringFactory()
{
    // Outlives every engine: engines release their constants through it.
    static CStringFactory s_Factory;
    return s_Factory;
}

AS::asIScriptEngine* GetCompilerEngine(const CAngelScriptCompiler& _Compiler)
{
    AS::asIScriptEngine* pEngine = _Compiler.GetEngine();
    // The registrar calls through this pointer without testing it again.
    ZK_CHECK(pEngine != nullptr, "The script compiler has no engine: Init must run before the registration");
    return pEngine;
}

void ReportMethodOfNonFirstBase(const char* _pTypeName, const char* _pDeclaration)
{
    // CheckAtObjectStart has already made the test, so this fails unconditionally. With a base at
    // offset 8, the method would get a this pointer 8 bytes too low.
    Base::FailCheck("IsAtObjectStart", Base::CString("The method \"") + _pDeclaration + "\" of " + _pTypeName +
                                           " belongs to a base that is not at the start of the object: "
                                           "register it with RegisterBaseMethod");
}
} // namespace Scripting
