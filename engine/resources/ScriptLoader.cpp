/*
 * Turns the next _uSize characters of a stream into the source text of an existing script
 * resource.
 */
#include "engine/resources/ScriptLoader.h"

#include "foundation/StreamReader.h"

namespace Engine
{
void CScriptLoader::Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize)
{
    CScript* pScript = Base::DynamicCast<CScript>(_Handle.Get(), true);
    pScript->SetSource(_Reader.Read(_uSize));
}
} // namespace Engine
