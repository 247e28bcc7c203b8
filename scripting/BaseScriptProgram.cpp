/*
 * Builds the report text for a failed compile from the program's stored first error.
 */
#include "scripting/BaseScriptProgram.h"

namespace Scripting
{
Base::CString CompileFailureText(const Engine::CProgram* _pProgram)
{
    Base::CString strText = "Unable to compile script program, check for compile errors";
    const CBaseScriptProgram* pProgram = Base::DynamicCast<CBaseScriptProgram>(_pProgram, false);
    // A program of another class casts to null and gets the general sentence alone.
    if (pProgram && !pProgram->GetFirstCompileError().IsEmpty())
        strText += "\n" + pProgram->GetFirstCompileError();
    return strText;
}
} // namespace Scripting
