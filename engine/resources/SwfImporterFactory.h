#pragma once

// Engine::CSwfImporterFactory: the importer factory of "swf" sources, which the
// importer registry registers at its start. The SWF importer itself lives in the
// SWF pipeline library, above the engine; it installs its creation function with
// SetCreateFunction. Until then Create gives null and an import of an SWF file
// fails "No Importer for this type of file".

#include "engine/resources/ResourceImporter.h"

namespace Engine
{
class CSwfImporterFactory : public CResourceImporterFactory
{
    ZK_DECLARE_TYPE(CSwfImporterFactory, CResourceImporterFactory)

    using CreateFunction = CResourceImporter* (*)();

    explicit CSwfImporterFactory(const Base::CCRCString& _Key) : CResourceImporterFactory(_Key) {}

    CResourceImporter* Create() override { return s_pCreateFunction ? s_pCreateFunction() : nullptr; }

    // Installs the function that makes the SWF importer (null removes it) and
    // returns the previous one.
    static CreateFunction SetCreateFunction(CreateFunction _pFunction)
    {
        CreateFunction pPrevious = s_pCreateFunction;
        s_pCreateFunction = _pFunction;
        return pPrevious;
    }

private:
    static inline CreateFunction s_pCreateFunction = nullptr;
};
} // namespace Engine
