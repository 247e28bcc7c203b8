#pragma once

// Engine::CResourceSaver: the base of every saver. One stateless saver object
// serves every file of its extension (owned by its registration record).
//
// A concrete saver writes the resource's data in Save; SaveToFile (called by the
// resource manager) has it write into memory, then writes the header (when the
// record has one) and the data to a temporary file in the target's folder and
// renames it over the target, so that a failed save never loses the old file.

#include "engine/resources/ResourceHandle.h"

#include "foundation/CRC32.h"
#include "foundation/FileName.h"
#include "foundation/Uncopyable.h"

namespace Base
{
class CStreamWriter;
}

namespace Engine
{
class CResourceInfo;

class CResourceSaver : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CResourceSaver, Base::IUncopyable)

    CResourceSaver() = default;
    ~CResourceSaver() override = default;

    // Writes the handle's resource to the writer.
    virtual void Save(const CResourceHandle& _Handle, Base::CStreamWriter& _Writer) = 0;

    // Saves the resource to _Path and returns the CRC-32 of the data part
    // written. When the file cannot be written, nothing changes on disk, an
    // error is logged and the null CRC is returned; *_pbSaved (when given)
    // tells the two cases apart, since empty data also has the CRC 0.
    Base::CCRC32 SaveToFile(const CResourceHandle& _Handle, const Base::CFileName& _Path,
                            const CResourceInfo& _Info, bool* _pbSaved = nullptr);
};
} // namespace Engine
